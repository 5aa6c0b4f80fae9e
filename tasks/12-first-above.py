A = []
for i in range(1, 11):
    A.append(i * 5 % 13)
k = 9
i = 1
while i < 10 and A[i - 1] <= k:
    i += 1
print(i)
