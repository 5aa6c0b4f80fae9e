A = []
for i in range(1, 11):
    A.append(i * i + 3)
for x in A:
    print(x, end=' ')
print()
