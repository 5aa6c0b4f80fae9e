A = []
for i in range(1, 11):
    A.append(3 * i - 5)
for i in range(1, 6):
    A[i - 1] = A[10 - i] - 2
    A[10 - i] = A[i - 1] + i
for x in A:
    print(x, end=' ')
print()
