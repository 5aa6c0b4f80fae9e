A = []
for i in range(1, 11):
    A.append(i * i + 3)
for i in range(1, 11):
    if A[i - 1] % 13 == 0:
        break
print(i, A[i - 1])
