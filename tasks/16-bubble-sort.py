A = []
for i in range(1, 9):
    A.append((i * 5 + 2) % 9)
n = len(A)
for i in range(1, n):
    for j in range(n - i):
        if A[j] > A[j + 1]:
            A[j], A[j + 1] = A[j + 1], A[j]
for x in A:
    print(x, end=' ')
print()
