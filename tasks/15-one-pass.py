A = []
for i in range(1, 11):
    A.append((i * 7 + 3) % 10)
for i in range(9):
    if A[i] > A[i + 1]:
        A[i], A[i + 1] = A[i + 1], A[i]
for x in A:
    print(x, end=' ')
print()
