A = []
for i in range(1, 11):
    A.append(3 * i)
n = len(A)
for i in range(n // 2):
    A[i], A[n - 1 - i] = A[n - 1 - i], A[i]
for x in A:
    print(x, end=' ')
print()
