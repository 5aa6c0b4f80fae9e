# expect: error OverflowError 5
a = [1, 2, 3]
big = 2 ** 70
print(a.pop(1))
print(a.pop(big))
