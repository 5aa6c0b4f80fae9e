s = int(input())
t = int(input())
if s >= 0 and t % 5 != 0:
    print("YES")
else:
    print("NO")
