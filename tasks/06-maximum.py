A = []
for i in range(1, 11):
    A.append(i * 7 % 11)
m = A[0]
for x in A:
    if x > m:
        m = x
print(m)
