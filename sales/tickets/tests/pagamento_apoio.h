#pragma once

// What the card-terminal hand-off tests share: the data module with the sale-engine tests'
// session (user 57, employee 31, agency 0002 Curitiba, an hour behind the server's clock) and
// network, Londrina 0003 two hours behind; the card-terminal simulator of tools/ named in the
// three parameters with the options of a case, recording the argument list of each of its runs;
// and voucher rows.

#include "confirmacao_gravacao_apoio.h"

#include "KyQuery.h"
#include "PagamentoTEF.h"
#include "SistemaTEF.h"

namespace pagamentoTeste {

inline QString simulador()
{
    return SimuladorTEFTeste::Programa();
}

class PagamentoTEFTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({QStringLiteral("UPDATE Localidade SET FusoHorario = -120 WHERE Id = 3"),
              QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SistemaAlpTef', ''), ('SistemaTEF', '')")});
        ASSERT_TRUE(tef.Valido());
    }

    // The fixed arguments every parameter gives the simulator, then the case's options.
    QStringList fixos(const QString& opcoes = QString()) const { return tef.Fixos(opcoes); }

    // Names the program in the three parameters, padded with blanks as a user may type it.
    void programa(const QString& opcoes, const QString& caminho = simulador())
    {
        KyExecSQL(dm.Connection, QStringLiteral(R"(
            UPDATE Parametro
               SET Valor = :Valor
             WHERE Nome IN ('SistemaConfPassagem', 'SistemaAlpTef', 'SistemaTEF'))"),
                  {{"Valor", QStringLiteral("  ") + caminho + QStringLiteral("   ")
                                 + fixos(opcoes).join(QStringLiteral("  ")) + QStringLiteral(" ")}});
    }

    // The argument list of each run of the simulator so far.
    QList<QStringList> chamadas() const { return tef.Chamadas(); }

    // A voucher of the type issued at Londrina unless told; its number as SQL.
    int alp(const char* tipo, const char* num = "NULL", int confirmada = 0, int agencia = 3)
    {
        exec({QStringLiteral("INSERT INTO Alp (Tipo, Numero, Confirmada, Seccionamento_Id_AgenciaEmitente) VALUES"
                             " ('%1', %2, %3, %4)")
                  .arg(QString::fromUtf8(tipo), QString::fromUtf8(num))
                  .arg(confirmada)
                  .arg(agencia)});
        return numero(QStringLiteral("SELECT MAX(Id) FROM Alp"));
    }

    SimuladorTEFTeste tef;
    const QString ini = tef.Ini();
};

} // namespace pagamentoTeste
