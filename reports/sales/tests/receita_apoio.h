/*
 * Gives each gross revenue test a freshly reset database and the means to fill it, run the
 * statement and compare the result as text. SetUp inserts the companies, lines, groups and
 * schedules but no tickets, so a test first calls Vender or VendasFevereiro, then passes the
 * parameters of Fevereiro to the code under test. Linhas turns the resulting dataset into one
 * string per row. Rows are inserted with fixed Ids, and the tests use those Ids directly as
 * filters. The tickets are written through the same connection that the tests hand to the
 * statement.
 */
#pragma once

// What the gross revenue tests share: two companies (VIA A 00001, VIA B 00002), two states, three
// road lines (00100 SC to PR, 00200 within SC, of VIA A in group A; 00300 of VIA B in group B)
// and a charter line, two agencies, a schedule of 00100 at 08:00, and tickets written by each test
// into the legacy ticket table.

#include "DemoReceitaBruta.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace receita {

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// Tests name the fields with designated initialisers, which C++ accepts only in declaration order,
// so moving a field breaks the callers. Linha and Venda have no useful default and are given for
// each ticket; the rest describe an ordinary ticket of company 00001 from stop 0001 to 0003.
struct TBilhete {
    const char* Linha;
    TDateTime Venda;
    double Tarifa = 0, Seguro = 0, Pedagio = 0, TaxaEmb = 0, Balsa = 0;
    const char* TipoBilh = "01";
    const char* SitBilh = "N";
    const char* Agencia = "0001";
    const char* Sentido = "1";
    const char* Orig = "0001";
    const char* Des = "0003";
    // Left at zero, the departure is taken to be the day of sale.
    TDateTime Saida = {};
    const char* Hora = "08:00";
    const char* Empresa = "00001";
    double ExcBag = 0;
    const char* TipoRmd = "0001";
    // With its trip date (marked) or open-dated.
    bool Marcada = true;
    // The ticket's number (ten digits); a number of the fixture's own when not given.
    const char* Bilhete = nullptr;
};

class Receita : public ::testing::Test {
protected:
    // The data module serves the whole suite and is released once at its end, while forms are
    // released after each test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        // The rows below have fixed Ids, so those of the previous test must be gone before they
        // are inserted again.
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1), (2, 'PR', 'PARANÁ', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'JOINVILLE', 1), (2, 'CURITIBA', 2)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO A LTDA', 'VIA A'),"
            " (2, 'Juridica', 'VIACAO B LTDA', 'VIA B')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001'), (2, '00002')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0001', 'JOINVILLE', 'Agência', 1), (2, '0002', 'SAO BENTO', 'Agência', 1),"
            " (3, '0003', 'CURITIBA', 'Agência', 2)",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT'), (2, 'DETER')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id, Sentido) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1, 'Norte'),"
            " (2, '00200', 1, 1, 2, 'Rodoviário', 2, 'Sul'), (3, '00300', 2, 2, 3, 'Rodoviário', 1, 'Norte'),"
            " (4, '00400', 1, 1, 3, 'Fretamento', 1, 'Norte')",
            "INSERT INTO GrupoLinha (Id, Descricao, Pessoa_Id) VALUES (1, 'GRUPO A', 1), (2, 'GRUPO B', 2)",
            "INSERT INTO GrupoLinhaItem (GrupoLinha_Id, Linha_Id) VALUES (1, 1), (1, 2), (2, 3)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES (1, 1, 'Ida', '08:00', 1),"
            " (2, 1, 'Ida', '10:00', 1)",
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Writes one ticket straight into the legacy table. The departure date goes into Saida in any
    // case, and into Viagem only when Marcada is set; an open-dated ticket has NULL there.
    static void Vender(const TBilhete& b)
    {
        // The counter runs on through the whole program and is never reset, so tickets without a
        // number of their own do not clash. It is padded to six digits, as in 000001.
        static int numero = 0;
        // Modelo and Serie are stored padded with spaces on the left, so a query that matches them
        // with unpadded values has to trim them first.
        KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin,
            CodOrig, CodDes, Sentido, Venda, Saida, HorInic, TipoBilh, SitBilh, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa,
            ExcBag, CodOAg, Viagem)
            VALUES (:Empresa, LPAD('BPR', 10, ' '), LPAD('1', 5, ' '), :Bilhete, :Agencia, :Linha, :Orig, :Des, :Sentido,
                    :Venda, :Saida, :Hora, :Tipo, :Sit, :Tarifa, :Seguro, :Pedagio, :TaxaEmb, :Balsa, :ExcBag, :TipoRmd,
                    IF(:Marcada, :Saida, NULL)))"),
                  {{"Empresa", QString::fromLatin1(b.Empresa)},
                   {"Bilhete",
                    b.Bilhete ? QString::fromLatin1(b.Bilhete) : QString::number(++numero).rightJustified(6, u'0')},
                   {"Agencia", QString::fromLatin1(b.Agencia)},
                   {"Linha", QString::fromLatin1(b.Linha)},
                   {"Orig", QString::fromLatin1(b.Orig)},
                   {"Des", QString::fromLatin1(b.Des)},
                   {"Sentido", QString::fromLatin1(b.Sentido)},
                   {"Venda", b.Venda, ftDate},
                   {"Saida", b.Saida.isZero() ? b.Venda : b.Saida, ftDate},
                   {"Hora", QString::fromLatin1(b.Hora)},
                   {"Tipo", QString::fromLatin1(b.TipoBilh)},
                   {"Sit", QString::fromLatin1(b.SitBilh)},
                   {"Tarifa", b.Tarifa},
                   {"Seguro", b.Seguro},
                   {"Pedagio", b.Pedagio},
                   {"TaxaEmb", b.TaxaEmb},
                   {"Balsa", b.Balsa},
                   {"ExcBag", b.ExcBag},
                   {"TipoRmd", QString::fromLatin1(b.TipoRmd)},
                   {"Marcada", b.Marcada}});
    }

    // February 2025 against February 2024 (a leap year): 00100 sells two tickets now and one
    // then (and on the 29th, outside the comparison); 00200 one now; 00300 only then. A cancelled
    // ticket and one of a type the statement leaves out count nowhere.
    static void VendasFevereiro()
    {
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 3), .Tarifa = 100, .Seguro = 2, .Pedagio = 5, .TaxaEmb = 3});
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 28), .Tarifa = 50, .Balsa = 1});
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 10), .Tarifa = 70, .SitBilh = "C"});
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 10), .Tarifa = 70, .TipoBilh = "05"});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 1), .Tarifa = 100});
        // The large fare makes a mistake obvious: if the 29th slipped into the comparison, its
        // total would jump from 100 to 1099.
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 29), .Tarifa = 999});
        Vender({.Linha = "00200", .Venda = Dia(2025, 2, 14), .Tarifa = 30, .Des = "0002"});
        Vender({.Linha = "00300", .Venda = Dia(2024, 2, 14), .Tarifa = 40, .Orig = "0002", .Empresa = "00002"});
    }

    // The group texts are built from the number alone and must agree with the rows of SetUp: 1
    // gives GRUPO A of VIA A, any other number GRUPO B of VIA B. An empty Horarios list leaves the
    // line unrestricted by schedule.
    static TLinhaReceitaBruta Linha(int id, int grupo)
    {
        return {.Id = id,
                .Grupo_Id = grupo,
                .Grupo_Descricao = grupo == 1 ? QStringLiteral("GRUPO A") : QStringLiteral("GRUPO B"),
                .Grupo_EmpresaNomeUsual = grupo == 1 ? QStringLiteral("VIA A") : QStringLiteral("VIA B"),
                .Horarios = {}};
    }

    static TParametrosReceitaBruta Fevereiro()
    {
        TParametrosReceitaBruta p;
        p.Periodo = {Dia(2025, 2, 1), Dia(2025, 2, 28)};
        p.AnoComparacao = 2024;
        p.Linhas = {Linha(1, 1), Linha(2, 1), Linha(3, 2)};
        return p;
    }

    // The rows as "kind|code|description|count|total|compared count|compared total|%count|%total".
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        // Ends past the last row, so callers go back with First or setRecNo before reading single
        // fields.
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f : {"Quebra_Grupo", "Linha_Codigo", "Linha_Descricao", "QtdPassagem", "Receita_Total",
                                  "AnoAntQtdPassagem", "AnoAntReceita_Total", "Perc_Passagem", "Perc_Total"})
                c << d.FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
};

} // namespace receita
