A = []
for i in range(10):
    A.append(10 - i)
for i in range(10):
    if A[i] % 2 == 0:
        continue
    A[i] = A[i] * 2
