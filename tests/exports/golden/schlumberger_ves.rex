     OSKA      SCHL     0.000     0.000    1          0.000          0.000
     OSKA DAZUREZURIR                        Jan , 2000
     Quevral                                 1
     NORAVE                                  0
     Demo                                    KYTRAL
     No.         SPACING         RHO-A
    1      10.0000     123.4567
