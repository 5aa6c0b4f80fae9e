A = []
for i in range(1, 11):
    A.append(20 - i * 3 % 11)
m = 0
for i in range(1, 10):
    if A[i] < A[m]:
        m = i
A[0], A[m] = A[m], A[0]
for x in A:
    print(x, end=' ')
print()
