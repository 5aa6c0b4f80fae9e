s = int(input())
t = int(input())
if s < 5 and t > -3:
    print("YES")
else:
    print("NO")
