K = 1
s = int(input())
t = int(input())
if s + t > K and s - t < K:
    print("ДА")
else:
    print("НЕТ")
