A = [2, 7]
for i in range(2, 15):
    A.append((A[i - 1] + A[i - 2]) % 10)
for x in A:
    print(x, end='')
print()
