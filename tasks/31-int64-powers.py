p = 1
S = []
for i in range(1, 7):
    p = p * 1000
    S.append(p + i)
for x in S:
    print(x // 1000)
