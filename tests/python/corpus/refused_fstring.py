# expect: refused 3
x = 5
print(f'x = {x}')
