# expect: error OverflowError 4
n = 10 ** 20
b = [] * 3
a = [0] * -n
