A = [0] * 16
for i in range(4):
    for j in range(4):
        A[i * 4 + j] = i * j + 1
for i in range(4):
    s = 0
    for j in range(4):
        s += A[i * 4 + j]
    print(s, end=' ')
print()
