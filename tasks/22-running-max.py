A = []
for i in range(1, 11):
    A.append((i * 4 + 1) % 7 - 2)
M = [A[0]]
for i in range(1, 10):
    if A[i] > M[i - 1]:
        M.append(A[i])
    else:
        M.append(M[i - 1])
for x in M:
    print(x, end=' ')
print()
