A = [0] * 25
for i in range(1, 6):
    for k in range(1, 6):
        if i > k:
            A[(i - 1) * 5 + k - 1] = 1
        else:
            A[(i - 1) * 5 + k - 1] = 0
n = 0
for i in range(1, 6):
    for k in range(1, 6):
        n += A[(i - 1) * 5 + k - 1]
print(n)
