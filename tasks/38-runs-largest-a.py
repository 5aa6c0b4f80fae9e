A = 0
s = int(input())
t = int(input())
if s < A and t < A:
    print("YES")
else:
    print("NO")
