A = [0] * 11
A[0] = 1
for i in range(1, 11):
    A[i] = A[i - 1] + i
for x in A:
    print(x, end=' ')
print()
