// chooseInMenu tests
