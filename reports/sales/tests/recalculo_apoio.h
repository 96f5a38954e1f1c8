#pragma once

// What the tests of the recomputed fares share: the demo operator (its fares of line 00100 from
// 2026 and its effective 8 % rule on the executive coaches), two agencies of the tests' own that no
// demo ticket names, and tickets written by each test into the legacy ticket table, each test on
// its own agency or dates.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace recalculo {

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

struct TBilheteTeste {
    const char* Agencia = "9901";
    TDateTime Venda = Dia(2026, 6, 10);
    const char* TipoBilh = "01";
    double Tarifa = 10;
    const char* Modelo = "BPR";
    const char* Serie = "1";
    const char* Linha = "00100";
    const char* Orig = "0011";
    const char* Des = "0014";
    const char* Emb = nullptr;
    const char* Desemb = nullptr;
    const char* Categ = "03";
    const char* SitBilh = "N";
    const char* Nome = "PASSAGEIRO";
    // The travel date; none: an open-dated ticket.
    TDateTime Viagem = Dia(2026, 6, 12);
    const char* Hora = "08:00";
    const char* Sentido = "1";
    // Written as the ticket's discount item when above 0.
    double Desconto = 0;
};

class Recalculo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kyforms::DmDeTeste();
        // The demo is loaded once for every suite of the program: they all add rows of their own.
        static bool carregado = false;
        if (carregado)
            return;
        carregado = true;
        KyTestDb::instance().loadDemo();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Seccionamento (Codigo, Nome, Tipo, Localidade_Id) SELECT '9901', 'AGENCIA TESTE UM', "
            "'Agência',"
            " Localidade_Id FROM Seccionamento WHERE Codigo = '0011'",
            "INSERT INTO Seccionamento (Codigo, Nome, Tipo, Localidade_Id) SELECT '9902', 'AGENCIA TESTE DOIS',"
            " 'Agência', Localidade_Id FROM Seccionamento WHERE Codigo = '0011'",
        });
    }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }

    // The ticket's id.
    static int Vender(const TBilheteTeste& b)
    {
        static int numero = 7000000;
        const QString bilhete = QString::number(++numero);
        const auto texto = [](const char* t) { return t ? Variant(QString::fromUtf8(t)) : Variant(); };
        KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin,
            CodOrig, CodDes, CodEmb, Desemb, Sentido, Venda, Viagem, Saida, HorInic, TipoBilh, SitBilh, Tarifa, Categ,
            NomePass, Poltrona)
            VALUES ('00001', LPAD(:Modelo, 10, ' '), LPAD(:Serie, 5, ' '), :Bilhete, :Agencia, :Linha, :Orig, :Des,
                    :Emb, :Desemb, :Sentido, :Venda, :Viagem, :Viagem, :Hora, :Tipo, :Sit, :Tarifa, :Categ, :Nome, 1))"),
                  {{"Modelo", texto(b.Modelo)},
                   {"Serie", texto(b.Serie)},
                   {"Bilhete", bilhete},
                   {"Agencia", texto(b.Agencia)},
                   {"Linha", texto(b.Linha)},
                   {"Orig", texto(b.Orig)},
                   {"Des", texto(b.Des)},
                   {"Emb", texto(b.Emb)},
                   {"Desemb", texto(b.Desemb)},
                   {"Sentido", texto(b.Sentido)},
                   {"Venda", b.Venda, ftDate},
                   {"Viagem", b.Viagem.isZero() ? Variant() : Variant(b.Viagem), ftDate},
                   {"Hora", texto(b.Hora)},
                   {"Tipo", texto(b.TipoBilh)},
                   {"Sit", texto(b.SitBilh)},
                   {"Tarifa", b.Tarifa},
                   {"Categ", texto(b.Categ)},
                   {"Nome", texto(b.Nome)}});
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        if (b.Desconto > 0)
            KyExecSQL(
                C(), QStringLiteral(R"(INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,
                Tipo, ValorDesconto) VALUES (1, '00001', :Modelo, :Serie, :Bilhete, 'Efetivo', :Valor))"),
                {{"Modelo", texto(b.Modelo)}, {"Serie", texto(b.Serie)}, {"Bilhete", bilhete}, {"Valor", b.Desconto}});
        return id;
    }
};

} // namespace recalculo
