// The excess-baggage statement: per agency, per state and per agent (an agent selling at two
// agencies in one row, nothing lost), the percentages of a group sold only then or only now, the
// leap day of the period moved into a comparison year without it, an agency code overriding the
// list; and its form leaving company, agency and state free, a restricted user's too.

#include "receita_apoio.h"

#include "DemoExcessoBagagem.h"
#include "KyJvWizard.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoExcessoBagagem.h"
#include "uPaginaAgencias.h"

#include <algorithm>

namespace receita {
namespace {

using kyforms::Erro;

class Bagagem : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (10, 'Fisica', 'AGENTE ANA', 'ANA'),"
            " (11, 'Fisica', 'AGENTE BIA', 'BIA')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (10, 'F10', 'ANA'), (11, 'F11', "
            "'BIA')",
        });
        // Ana sells at both agencies; Bia at 0001 only, and only in 2024 (on the leap day).
        const auto bagagem = [](TDateTime venda, double valor, const char* agencia, const char* operador) {
            Vender({.Linha = "00100", .Venda = venda, .Tarifa = valor, .TipoBilh = "13", .Agencia = agencia});
            KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Operador = :O WHERE Id = LAST_INSERT_ID()"),
                      {{"O", QString::fromLatin1(operador)}});
        };
        bagagem(Dia(2025, 2, 10), 30, "0001", "ANA");
        bagagem(Dia(2025, 2, 11), 20, "0002", "ANA");
        bagagem(Dia(2024, 2, 10), 25, "0001", "ANA");
        bagagem(Dia(2024, 2, 28), 40, "0001", "BIA");
        // Outside: a normal ticket, a cancelled excess and the 29th of 2024 (the 28th is its match).
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 12), .Tarifa = 99});
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 12), .Tarifa = 99, .TipoBilh = "13", .SitBilh = "C"});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 29), .Tarifa = 99, .TipoBilh = "13"});
    }
    static TParametrosExcessoBagagem Fevereiro(int tipo)
    {
        TParametrosExcessoBagagem p;
        p.Periodo = {Dia(2025, 2, 1), Dia(2025, 2, 28)};
        p.AnoAnterior = 2024;
        p.TipoFiltro = tipo;
        return p;
    }
    static QStringList Linhas_(TKyClientDataSet& d, const char* chave)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c{d.FieldByName(chave).AsString()};
            for (const char* f : {"QtdAtual", "ValorAtual", "QtdAnterior", "ValorAnterior", "QtdDiferenca",
                                  "ValorDiferenca", "PercDiferenca"})
                c << d.FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
    TKyClientDataSet demo;
};

TEST_F(Bagagem, PerAgencyStateAndAgent)
{
    struct Caso {
        int Tipo;
        const char* Chave;
        QStringList Esperado;
    };
    for (const Caso& c : std::vector<Caso>{
             {0,
              "Agencia",
              {"0002 - SAO BENTO|1|20|0|0|1|20|100", "0001 - JOINVILLE|1|30|2|65|-1|-35|-53,85",
               "TOTAL|2|50|2|65|0|-15|-23,08"}},
             {1, "Estado", {"SANTA CATARINA|2|50|2|65|0|-15|-23,08", "TOTAL|2|50|2|65|0|-15|-23,08"}},
             // Ana's sales at both agencies in one row; Bia sold only then.
             {2,
              "Agente",
              {"AGENTE BIA|0|0|1|40|-1|-40|-100", "AGENTE ANA|2|50|1|25|1|25|100", "TOTAL|2|50|2|65|0|-15|-23,08"}},
         }) {
        ProcessarDemoExcessoBagagem(demo, C(), Fevereiro(c.Tipo));
        EXPECT_EQ(Linhas_(demo, c.Chave), c.Esperado) << c.Tipo;
        EXPECT_TRUE(demo.FieldByName(c.Chave).Visible());
    }
    EXPECT_EQ(demo.FieldByName("QtdAtual").DisplayLabel(), QStringLiteral("Quant. em 2025"));
    EXPECT_EQ(demo.FieldByName("ValorAnterior").DisplayLabel(), QStringLiteral("Valor. em 2024"));

    // From the leap day of 2024 to a comparison year without it: the 28th, not an error.
    TParametrosExcessoBagagem p = Fevereiro(0);
    p.Periodo = {Dia(2024, 2, 29), Dia(2024, 2, 29)};
    p.AnoAnterior = 2023;
    ProcessarDemoExcessoBagagem(demo, C(), p);
    EXPECT_EQ(Linhas_(demo, "Agencia"), (QStringList{"0001 - JOINVILLE|1|99|0|0|1|99|100", "TOTAL|1|99|0|0|1|99|100"}));

    // An agency code rules out the list; hostile codes find nothing.
    p = Fevereiro(0);
    p.Agencias = {2};
    p.Agencia_Codigo = QStringLiteral("0001");
    ProcessarDemoExcessoBagagem(demo, C(), p);
    EXPECT_EQ(demo.RecordCount(), 2);
    p.Agencia_Codigo = QStringLiteral("0'1");
    EXPECT_EQ(Erro([&] { ProcessarDemoExcessoBagagem(demo, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
    p = Fevereiro(0);
    p.AnoAnterior = 2025;
    EXPECT_FALSE(PeriodoExcessoBagagemValido(p));
    p.AnoAnterior = 2024;
    p.Periodo.Final = Dia(2025, 1, 31);
    EXPECT_FALSE(PeriodoExcessoBagagemValido(p));
}

// The form runs none of the sales statements' company, agency and state checks, for a user
// restricted to his sectors too: all three empty pass; a typed code must still be one he may see.
TEST_F(Bagagem, FormLeavesCompanyAgencyAndStateFree)
{
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
    RegistrarDemoExcessoBagagem();
    Abridor(QStringLiteral("ExibirDemoExcessoBagagem"))();
    auto* f = FindForm<TFDemoExcessoBagagem>();
    ASSERT_NE(f, nullptr);
    kyforms::Direito("actNaoRestringirSetor", false);
    f->edtDataInicial->setAsDate(Dia(2025, 2, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 2, 28));
    f->cbxAnoAnterior->setValue(2024);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoAgencia);
    f->Assistente->setActivePage(f->pagMestre);
    f->edtAgencia_Codigo->setText(QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0002"));
    f->edtAgencia_Codigo->setText(QString());
    f->edtEmpresa_Codigo->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Empresa não cadastrada ou indisponível: 00077"));
    f->edtEmpresa_Codigo->setText(QString());
    f->cbxAnoAnterior->setValue(2025);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->cbxAnoAnterior->setValue(2024);
    while (f->Assistente->activePage() != f->pagDemo)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 3);
    // Back and forward again: built anew, no row twice.
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_TRUE(f->cdsDemo->IsEmpty());
    while (f->Assistente->activePage() != f->pagDemo)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 3);
}

// The agency page is the shared component: a state's agencies listed by it are the statement's.
TEST_F(Bagagem, FormReadsTheAgenciesOfTheSharedPage)
{
    RegistrarDemoExcessoBagagem();
    Abridor(QStringLiteral("ExibirDemoExcessoBagagem"))();
    auto* f = FindForm<TFDemoExcessoBagagem>();
    ASSERT_NE(f, nullptr);
    kyforms::Direito("actNaoRestringirSetor", true);
    EXPECT_EQ(f->pagGrupoAgencia, f->FAgencias->pagAgencias);
    EXPECT_EQ(f->FAgencias->AdicionarDaUF(1), 2);
    QList<int> ids = f->Parametros().Agencias;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    f->edtEmpresa_Codigo->setText(QStringLiteral("00001"));
    f->edtDataInicial->setAsDate(Dia(2025, 2, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 2, 28));
    f->cbxAnoAnterior->setValue(2024);
    while (f->Assistente->activePage() != f->pagDemo)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 3);
}

} // namespace
} // namespace receita
