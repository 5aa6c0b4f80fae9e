s = int(input())
t = int(input())
if s % 2 == 0 and t > s:
    print("YES")
else:
    print("NO")
