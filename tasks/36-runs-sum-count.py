s = int(input())
t = int(input())
if (s + t) % 3 == 0:
    print("YES")
else:
    print("NO")
