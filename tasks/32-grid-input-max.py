T = []
for i in range(3):
    row = list(map(int, input().split()))
    for x in row:
        T.append(x)
for i in range(3):
    m = T[i * 4]
    for j in range(1, 4):
        if T[i * 4 + j] > m:
            m = T[i * 4 + j]
    print(m, end=' ')
print()
