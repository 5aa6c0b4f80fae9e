# expect: refused 3
a = [1, 2, 3]
print(sum(a) / len(a))
