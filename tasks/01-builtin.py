A = [0] * 11
for i in range(11):
    A[i] = 2 + i
for i in range(11):
    print(A[i], end=' ')
print()
for i in range(5):
    A[i] = A[10 - i] - 1
    A[10 - i] = A[i] + 3
for i in range(11):
    print(A[i], end=' ')
