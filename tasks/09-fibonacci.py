F = [1, 1]
for i in range(2, 12):
    F.append(F[i - 1] + F[i - 2])
for x in F:
    print(x, end=' ')
print()
