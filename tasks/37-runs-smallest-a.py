A = 0
s = int(input())
t = int(input())
if s > A or t > A:
    print("YES")
else:
    print("NO")
