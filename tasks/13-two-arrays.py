A = []
for i in range(9):
    A.append(2 * i + 1)
B = [0] * 9
for i in range(9):
    B[i] = A[8 - i] - A[i]
for x in B:
    print(x, end=' ')
print()
