N = 1
s = int(input())
t = int(input())
k = 0
while s + t < N:
    s = s + 2
    k = k + 1
if k > 2:
    print("YES")
else:
    print("NO")
