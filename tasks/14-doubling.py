A = []
k = 0
x = 3
while x <= 500:
    k += 1
    A.append(x)
    x *= 2
print(k, A[k - 1])
