s = int(input())
t = int(input())
while s < t:
    s = s * 2
if s == t:
    print("YES")
else:
    print("NO")
