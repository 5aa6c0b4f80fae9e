A = []
for i in range(1, 7):
    A.append(i - 3)
s = 0
for i in range(5):
    for j in range(i + 1, 6):
        s += A[i] * A[j]
print(s)
