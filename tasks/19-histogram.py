A = []
for i in range(1, 13):
    A.append(i * i % 5)
C = [0] * 5
for x in A:
    C[x] += 1
for c in C:
    print(c, end=' ')
print()
