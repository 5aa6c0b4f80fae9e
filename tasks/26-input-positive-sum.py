n = int(input())
A = list(map(int, input().split()))
s = 0
for i in range(n):
    if A[i] > 0:
        s += A[i]
print(s)
