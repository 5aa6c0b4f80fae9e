# expect: output
f = 1
for i in range(1, 31):
    f *= i
print(f)
p = 2 ** 100
q = -p // 3
r = p % 1000007
print(p, q, r, p - p, 9223372036854775807 + 1, -9223372036854775808 - 1)
big = [2 ** 64, 3 ** 50, -(10 ** 30)]
big.append(big[0] * big[1])
print(big, max(big), min(big), sum(big))
