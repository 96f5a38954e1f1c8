// The printers per product and sales terminal: the names a row keeps of a printer as listed (with
// and without the workstation in "ListaTS"), the terminal of the session preset and one of another
// section refused, and the same product on the same printer of a terminal refused.

#include "ImpressoraProduto.h"
#include "KyDBCtrls.h"
#include "KyListDlg.h"
#include "KySysUtils.h"
#include "KyStdCtrls.h"
#include "uCadProdutoImpressora.h"

#include "estoque_apoio.h"

#include <QListWidget>
#include <QPushButton>

namespace estoqueTeste {
namespace {

TEST(NomesDeImpressora, CortadosComoAsLinhasGuardam)
{
    const struct {
        const char* instalada;
        bool servidor;
        const char* gravada;
    } casos[] = {
        {"\\\\SERVIDOR\\EPSON LX-300", false, "EPSON LX-300"},
        {"EPSON LX-300 (redirecionado 2)", false, "EPSON LX-300"},
        {"  Bematech MP-4200 ", false, "Bematech MP-4200"},
        {"CAIXA01.rede.local (de CAIXA01)", false, "CAIXA01.rede.local"},
        {"CAIXA01.rede.local (de CAIXA01)", true, "CAIXA01"},
        {"\\\\TS\\Elgin i9.USB (sessão 4)", true, "Elgin i9"},
        {"Elgin", true, "Elgin"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(impressoras::NomeGravado(impressoras::NomeListado(QString::fromUtf8(c.instalada)), c.servidor),
                  QString::fromUtf8(c.gravada))
            << c.instalada << (c.servidor ? " on a terminal server" : "");
}

// Terminals CAIXA01 (the session's) and CAIXA02 of the head office, CAIXA09 of the agency; BPR a
// computer-issued ticket form.
class Impressoras : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        GetSession().SetAsString(QStringLiteral("Terminal"), QStringLiteral("CAIXA01"));
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO SeccionamentoPDV (Id, Seccionamento_Id, Terminal) VALUES (5, 1, 'CAIXA01'),"
                           " (6, 1, 'CAIXA02'), (9, 2, 'CAIXA09')"),
            QStringLiteral("UPDATE ProdutoImpresso SET Informatizado = 1"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ListaTS', 'NENHUM')"),
        });
        TFCadProdutoImpressoraDlg::ListarImpressoras = [] {
            return QStringList{QStringLiteral("\\\\SRV\\EPSON (redirecionado 1)"), QStringLiteral("Elgin.local"),
                               QStringLiteral("Bematech")};
        };
        TFCadProdutoImpressoraDlg::ImpressoraAtual = [] { return QStringLiteral("Bematech"); };
    }

    // The row dialog answered: the product typed, the printer chosen from the list by its line,
    // then OK; Cancel when OK is refused (its error is kept).
    void Linha(const char* produto, int impressora)
    {
        QuandoAberto<TFCadProdutoImpressoraDlg>([this, produto, impressora](TFCadProdutoImpressoraDlg* d) {
            d->edtProduto_Codigo->Field()->setText(QString::fromLatin1(produto));
            whenModal([impressora](QWidget* w) {
                auto* lista = w->findChild<QListWidget*>();
                selecionada = lista->currentRow();
                lista->setCurrentRow(impressora);
                w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            });
            d->edtImpressoraButtonClick();
            d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
            kyforms::Processar();
            if (d->isVisible())
                d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
        });
    }

    static inline int selecionada = -1;
};

TEST_F(Impressoras, TerminalDaSessaoEProdutoRepetido)
{
    kyforms::Direito("actNaoRestringirUsuario", true);
    EXPECT_FALSE(ExibirCadProdutoImpressora()->edtSeccionamento_Codigo->ReadOnly());
    kyforms::LiberarForms();
    kyforms::Direito("actNaoRestringirUsuario", false);
    TFCadProdutoImpressora* f = ExibirCadProdutoImpressora();
    EXPECT_EQ(f->edtTerminal_Id->Text() + QLatin1Char('/') + f->edtTerminal_Nome->Text() + QLatin1Char('/')
                  + f->edtSeccionamento_Codigo->Text(),
              QStringLiteral("5/CAIXA01/0001"));
    EXPECT_TRUE(f->edtSeccionamento_Codigo->ReadOnly()) << "without \"Não restringir usuário\"";
    f->edtTerminal_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(Erro([f] { f->edtTerminal_Id->Validate(); }),
              QStringLiteral("Terminal não cadastrado ou indisponível: 9"));
    EXPECT_EQ(f->edtTerminal_Nome->Text(), QString());
    f->edtTerminal_Id->setText(QStringLiteral("5"));
    f->Assistente->setActivePage(f->pagProdutos);
    ASSERT_EQ(f->Assistente->activePage(), f->pagProdutos);

    kyforms::Mensagens m;
    TKyZDataSet& ds = *f->dsProdutoImpressora;
    Linha("BPR", 0);
    ds.Append();
    EXPECT_EQ(selecionada, 2) << "the current printer chosen at first";
    Linha("BPR", 0);
    ds.Append();
    Linha("BPR", 1);
    ds.Append();
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Registro duplicado.")});
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(SeccionamentoPDV_Id, ' ', Produto_Id, ' ', Impressora)"
                                   " FROM ProdutoImpressora ORDER BY Id")),
              QStringLiteral("5 1 EPSON|5 1 Elgin.local"));

    // On a terminal server the domain goes too; a row saved again unchanged stays.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'ListaTS'"),
         {{"V", QStringLiteral("SRV01;") + ComputerName().toLower()}});
    ds.Locate(QStringLiteral("Impressora"), Variant(QStringLiteral("Elgin.local")));
    Linha("BPR", 1);
    ds.Edit();
    EXPECT_EQ(Lista(QStringLiteral("SELECT Impressora FROM ProdutoImpressora ORDER BY Id")),
              QStringLiteral("EPSON|Elgin"));
    ds.Locate(QStringLiteral("Impressora"), Variant(QStringLiteral("Elgin")));
    QuandoAberto<TFCadProdutoImpressoraDlg>(
        [](TFCadProdutoImpressoraDlg* d) { d->Assistente->button(TKyJvWizardButtonKind::Finish)->click(); });
    ds.Edit();
    EXPECT_EQ(m.erros.size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoImpressora")), 2);
}

} // namespace
} // namespace estoqueTeste
