// The demo operator's invoices as a new user finds them: "Faturamento para terceiros" generates the
// due invoice of service contract 3 (its two requisitions and the one its cancelled invoice freed),
// "Alterar" splits its titles in two, approval activates them and hands them to the finance
// stand-in; the query lists the demo's invoices and prints each checked one with its type's layout,
// caught at the print dialog; a report screen prints its layout with its parameters.

#include "ConsultaFatura.h"
#include "uConsFaturaDlg.h"
#include "uContContasRecDlg.h"
#include "uContratos.h"
#include "uFatTerceiros.h"
#include "uGerarFaturaDlg.h"
#include "uRSImprimirZeos.h"
#include "uRelFaturas.h"
#include "uRemessaFatura.h"

#include "uAbridores.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

#include "faturas_apoio.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

namespace financeiro {
namespace {

// Runs against the demo data instead of rows the tests insert, so the literal numbers, totals and
// names below hold only while that data stays as it is. New demo invoices, shipments or a changed
// price will move several expectations at once.
class DemoFatura : public FinanceiroTeste {
protected:
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        RegistrarContratos();
        for (const char* a : {"actAprovarFatura", "actCancelarFatura", "actVoltarPendenteFatura"})
            kyforms::Direito(a, true);
        // At the console the folder browser opens on the whole computer.
        qputenv("ClientName", "Console");
    }
    // The next print dialog answered by printing into "fatura<n>.txt" of the test's folder.
    void ImprimirEmArquivo(QList<int>& numeros, QWidget* Exceto = nullptr)
    {
        // The namespace must be spelled out: inside the class the bare name finds this member,
        // which hides the free function with the same name. The numbers of the printed reports end
        // up in numeros, which the tests compare afterwards.
        financeiro::ImprimirEmArquivo(numeros, pasta.path(), QStringLiteral("fatura"), Exceto);
    }

    kyforms::AjustesBuscaTemporarios ajustes;
    // Each test gets a new fixture and so a new folder, removed with it. That is why "fatura1.txt"
    // is the current test's own first print.
    QTemporaryDir pasta;
};

// One invoice goes through the whole cycle, each step building on the one before: generate, split
// the titles, approve. The steps cannot be reordered or run apart.
TEST_F(DemoFatura, GeraAjustaEAprovaAFaturaDevida)
{
    for (const char* abridor :
         {"ExibirFatTerceiros", "ExibirFatRequisitada", "ExibirConsFaturaDlg", "ExibirRemessaFatura",
          "ExibirRelFaturasEmitidas", "ExibirRelFatEstadualFederal", "ExibirRelResFaturaItensTerceiros",
          "ExibirRelPasRequisitadasEmitidas", "ExibirRelDemonstrativoFinanceiro", "ExibirRelFaturasCanceladas"})
        EXPECT_TRUE(Abridor(QString::fromLatin1(abridor))) << abridor;
    // Lives to the end of the test because the later steps, approval included, may ask for
    // confirmation too; the answer is yes.
    kyforms::Mensagens mensagens(mrYes);
    TFFatTerceiros* f = ExibirFatTerceiros();
    QString listados;
    // The handler is set up before the click because the click does not return until the dialog
    // closes. The rows are copied into listados here, while the dialog and its dataset still
    // exist.
    whenModal([&listados](QWidget* w) {
        auto* d = qobject_cast<TFGerarFaturaDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->Assistente->setActivePage(d->pagFaturas);
        TKyClientDataSet& c = *d->cdsFaturas;
        // Every row adds "contract=value " with a trailing space, so the comparison with "3=840.00
        // " also proves that no other contract was due.
        for (c.First(); !c.Eof(); c.Next())
            listados += c.FieldByName(QStringLiteral("Contrato_Numero")).AsString() + QLatin1Char('=')
                        + c.FieldByName(QStringLiteral("Valor_Fatura")).AsCurrency().toFixed(2) + QLatin1Char(' ');
        d->MarcarTodas(true);
        d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
        kyforms::Processar();
        // Makes sure the modal loop ends even if Finish left the dialog open; otherwise the menu
        // call would not return.
        closeIfOpen(*d);
    });
    f->mniGerarFaturasClick();
    EXPECT_EQ(listados, QStringLiteral("3=840.00 ")) << "500 + 250 + the 90 freed by the cancelled invoice";
    // The screen is left holding just the generated invoice, so the current row can be taken as
    // the one to follow from here on.
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    const int fatura = f->FaturaAtual();
    // Service invoices are numbered within their own type: the demo has Terceiros 1 to 3, so the
    // new one is 4, although requisitioned-ticket invoices also use 1 to 3.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Numero")).AsInteger(), 4);
    // The last title absorbs the rounding: 279.97 + 279.97 + 280.06 = 840.00. An equal split of
    // 280.00 is not what the plan gives. ORDER BY Id keeps the instalments in the order they were
    // created.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', CAST(Valor AS CHAR)) FROM ContaReceber WHERE Fatura_Id ="
                                   " :F ORDER BY Id"),
                    {{"F", fatura}}),
              QStringLiteral("2.4-1=279.9700|2.4-2=279.9700|2.4-3=280.0600"));

    // Two instalments instead of the plan's three.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFContContasRecDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtParcelas->setAsInteger(2);
        d->btnGerarContas->click();
        // The result is set directly, as if the dialog had been confirmed, once the new titles
        // have been generated.
        d->setModalResult(mrOk);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    f->btnAlterarClick();
    // 840.00 / 2 = 420.00, with numbering restarted at -1 and the third title gone. The trailing 0
    // is Ativo: titles stay inactive until the invoice is approved.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', CAST(Valor AS CHAR), ' ', Ativo) FROM ContaReceber WHERE"
                                   " Fatura_Id = :F ORDER BY Id"),
                    {{"F", fatura}}),
              QStringLiteral("2.4-1=420.0000 0|2.4-2=420.0000 0"));

    f->mniAprovarFaturaClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT StatusFatura FROM Fatura WHERE Id = :F"), {{"F", fatura}}),
              QStringLiteral("Aprovada"));
    // Each "11" is two flags side by side, Ativo = 1 and EnviadoZark = 1, for one title. No ORDER
    // BY is needed because both rows must read the same.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Ativo, EnviadoZark) FROM ContaReceber WHERE Fatura_Id = :F"),
                    {{"F", fatura}}),
              QStringLiteral("11|11"));
    // One call per title, in title order; the three titles replaced before approval must leave no
    // trace here.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao) FROM Chamada ORDER BY Id")),
              QStringLiteral("2.4-1 I|2.4-2 I"));
}

TEST_F(DemoFatura, ConsultaImprimeCadaTipoComOSeuLayout)
{
    ASSERT_TRUE(pasta.isValid());
    kyforms::Mensagens mensagens(mrYes);
    TFConsFaturaDlg* c = ExibirConsFaturaDlg();
    // This choice has to let a pending invoice through together with the others, since the
    // expected list includes one.
    c->rgpSituacao->setItemIndex(3);
    c->Consultar();
    QStringList tipos;
    // A reference to the screen's own dataset, not a copy: each later Consultar shows through it,
    // and the rows checked by marcar are the ones Imprimir reads.
    TKyClientDataSet& l = *c->cdsFaturas;
    for (l.First(); !l.Eof(); l.Next())
        tipos << l.FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char(' ')
                     + l.FieldByName(QStringLiteral("TipoFatura")).AsString();
    // The order matters beyond this check: service invoices come first, then requisitioned ones,
    // and marcar(4) below counts on row 4 being "1 Passagem Requisitada".
    EXPECT_EQ(tipos.join(QLatin1Char('|')),
              QStringLiteral("1 Terceiros|2 Terceiros|3 Terceiros|1 Passagem Requisitada|2 Passagem Requisitada|3 "
                             "Passagem Requisitada"))
        << "the third requisitioned one is the pending ALP invoice";
    // Only an initial date: no date filter.
    c->dtpInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
    c->Consultar();
    EXPECT_EQ(l.RecordCount(), 6);
    // With both ends given the period takes effect, and three of the six invoices fall in March
    // 2026.
    c->dtpFinal->setDate(TDateTime::fromQDate(QDate(2026, 3, 31)));
    c->Consultar();
    EXPECT_EQ(l.RecordCount(), 3);

    // Nothing checked: the question is asked and nothing printed; a cancelled choice is the first.
    QList<int> numeros;
    // The print choice answered, then the print dialog when asked.
    const auto escolher = [this, &numeros](int opcao, bool imprimir) {
        // A negative opcao cancels the choice; otherwise it is the zero-based position of the
        // radio button among the dialog's children, so adding or moving a button there changes
        // what the tests pick.
        whenModal([this, &numeros, opcao, imprimir](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            // Prepared before OK is clicked, because OK leads on to the print dialog. The choice
            // dialog is still open at that moment and is passed as the one to leave out.
            if (imprimir)
                ImprimirEmArquivo(numeros, d);
            if (opcao < 0) {
                d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            } else {
                d->findChildren<QRadioButton*>().at(opcao)->click();
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            }
            kyforms::Processar();
            closeIfOpen(*d);
        });
    };
    escolher(-1, false);
    EXPECT_TRUE(c->Imprimir().isEmpty());
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Confirma a impressão das faturas abaixo relacionadas?"));
    // Clearing one end is enough to drop the period, as it applies only with both. All six rows
    // must be back, since the March list has three and row 4 would not exist.
    c->dtpInicial->setDate(TDateTime());
    c->Consultar();
    // Each type with its layout: "&Fatura resumida" prints 184 for a requisitioned-ticket invoice,
    // and 81 for a service invoice whatever the choice.
    const auto marcar = [&l](int linha) {
        // Rows count from 1. The Post stores the mark in the dataset, so that it is no longer a
        // pending edit when Imprimir goes through the rows.
        l.setRecNo(linha);
        l.Edit();
        l.FieldByName(QStringLiteral("Selecao")).setAsBoolean(true);
        l.Post();
    };
    marcar(4);
    escolher(1, true);
    // The number is checked on both sides: what Imprimir says it printed, and what actually
    // reached the print dialog.
    EXPECT_EQ(c->Imprimir(), QList<int>{184});
    EXPECT_EQ(numeros, QList<int>{184});
    for (const char* tipo : {"Terceiros", "Vendas Parceiros"})
        EXPECT_EQ(RelatorioFatura(QLatin1String(tipo), true), 81) << tipo;
    // The same type that printed 184 in the short form takes 55 otherwise, while a special trip
    // yields 0 instead of a report number.
    EXPECT_EQ(RelatorioFatura(STipoPassagemRequisitada, false), 55);
    EXPECT_EQ(RelatorioFatura(STipoViagemEspecial, false), 0);
    QFile texto(pasta.filePath(QStringLiteral("fatura1.txt")));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(texto.readAll()).contains(QStringLiteral("FAT-GUI-01")));
}

TEST_F(DemoFatura, RelatorioDePassagensComOsParametros)
{
    TFRelPasRequisitadasEmitidas* r = ExibirRelPasRequisitadasEmitidas();
    // The blank check comes before the period check, so the initial date has to be filled before
    // the next error can be reached.
    EXPECT_EQ(Erro([&] { r->Parametros(); }), QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    r->dtpDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 2)));
    r->dtpDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
    EXPECT_EQ(Erro([&] { r->Parametros(); }), QStringLiteral("Período inválido."));
    r->dtpDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 12, 31)));
    // Sorting makes the comparison independent of the order in which the screen adds its
    // parameters. Capitals sort before small letters, which is why eAgenciaTurismo comes after
    // TipoContrato further down. The inner r is the list of texts, not the screen.
    const auto nomes = [](const Params& p) {
        QStringList r;
        for (int i = 0; i < p.Count(); ++i)
            r << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        r.sort();
        return r.join(QLatin1Char(' '));
    };
    // The defaults: grouped by agency, both kinds of ticket, paid or not; "Faturadas" unset.
    EXPECT_EQ(nomes(r->Parametros()),
              QStringLiteral("ComSistemaIntegrado=1 DataFinal=2026-12-31 DataInicial=2026-03-02 Passagens_Pagas=1 "
                             "SemSistemaIntegrado=1 Separar_Agencia=1"));
    r->chkFaturadas->click();
    // isEnabledTo asks about the box relative to the screen, so the answer does not depend on
    // whether the screen itself is enabled.
    EXPECT_TRUE(r->chkPagas->isEnabledTo(r));
    r->chkPagas->setChecked(true);
    r->chkSepararAgencia->setChecked(false);
    // Options that are off are absent from the parameters, not sent as 0: Separar_Agencia
    // disappears with its box, and Passagens_Pagas gives way to Faturadas.
    EXPECT_EQ(nomes(r->Parametros()),
              QStringLiteral("ComSistemaIntegrado=1 DataFinal=2026-12-31 DataInicial=2026-03-02 "
                             "Faturadas=1 SemSistemaIntegrado=1"));
    r->chkFaturadas->click();
    // Both conditions must be false: unchecking "Faturadas" disables the dependent box and also
    // clears it, so an old mark cannot linger behind a disabled control.
    EXPECT_FALSE(r->chkPagas->isEnabledTo(r) || r->chkPagas->isChecked());

    TFRelFaturasEmitidas* e = ExibirRelFaturasEmitidas();
    e->dtpDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 1, 1)));
    e->dtpDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 12, 31)));
    EXPECT_EQ(nomes(e->Parametros()),
              QStringLiteral("DataFinal=2026-12-31 DataInicial=2026-01-01 TipoContrato=Terceiros eAgenciaTurismo=-1"));
    ASSERT_TRUE(pasta.isValid());
    QList<int> numeros;
    // No dialog to leave out this time: the report goes straight to the print dialog.
    ImprimirEmArquivo(numeros);
    e->Imprimir();
    EXPECT_EQ(numeros, QList<int>{42});
    QFile texto(pasta.filePath(QStringLiteral("fatura1.txt")));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(texto.readAll());
    EXPECT_TRUE(impresso.contains(QStringLiteral("TURISMO SERRA DO MAR"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("1.200,00"))) << impresso.toStdString();
}

// The typed invoice number fills its block (dates, total with a decimal comma, situation, client);
// an unknown number is refused and empties it; the agency of the financial statement is refused
// when unknown.
TEST_F(DemoFatura, TypedInvoiceNumberFillsItsBlock)
{
    // Attached to the contract with the lowest Id, the same one the next query picks, so the
    // expected client always matches the invoice. 990001 and 990002 are far from the demo's small
    // numbers.
    Exec(QStringLiteral("INSERT INTO Fatura (Numero, DataFatura, AprovadoEm, StatusFatura, Contrato_Id, ValorTotal)"
                        " SELECT 990001, '2026-03-25', '2026-03-26 10:30:00', 'Aprovada', Id, 234.5 FROM Contrato"
                        " ORDER BY Id LIMIT 1"));
    // IFNULL is needed because CONCAT returns NULL as soon as one argument is NULL, which would
    // lose the client's Id as well.
    const QString cliente =
        KyScalar(C(), QStringLiteral("SELECT CONCAT(Cliente.Id, ' - ( ', IFNULL(Cliente.NomeUsual, ''), ' )')"
                                     " FROM Contrato JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                                     " ORDER BY Contrato.Id LIMIT 1"))
            .toString();
    auto* r = new TFRelResFaturaItensTerceiros;
    // Reads the fields anew at each call. Five fields give four separators, so an emptied block is
    // exactly "||||".
    const auto bloco = [r] {
        return QStringList{r->edtDataEmissao->Text(), r->edtDataAprovacao->Text(), r->edtValorTotal->Text(),
                           r->edtSituacao->Text(), r->edtCliente->Text()}
            .join(u'|');
    };
    r->edtFatura_Numero->setText(QStringLiteral("990001"));
    // Setting the text alone is not the whole entry; the lookup that fills or refuses the block is
    // run by Validate.
    r->edtFatura_Numero->Validate();
    EXPECT_EQ(bloco(), QStringLiteral("25/03/2026|26/03/2026 10:30:00|234,50|Aprovada|") + cliente);
    r->edtFatura_Numero->setText(QStringLiteral("990002"));
    EXPECT_EQ(Erro([&] { r->edtFatura_Numero->Validate(); }),
              QStringLiteral("Fatura não registrada no sistema ou não disponível: 990002"));
    EXPECT_EQ(bloco(), QStringLiteral("||||"));
    // The form was created with new and no parent, so the test must free it. The checks above are
    // EXPECTs, which do not leave the test early.
    delete r;

    auto* d = new TFRelDemonstrativoFinanceiro;
    d->edtAgencia_Codigo->setText(QStringLiteral("9876"));
    EXPECT_EQ(Erro([&] { d->edtAgencia_Codigo->Validate(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 9876"));
    delete d;
}

// The invoice printed from its screen: the company heading it typed as "1" is zero-filled to
// 00001; an unknown one is refused before anything prints.
TEST_F(DemoFatura, ImprimeAFaturaComAEmpresaDoCabecalho)
{
    ASSERT_TRUE(pasta.isValid());
    TFFatTerceiros* f = ExibirFatTerceiros();
    // The type is part of the filter because numbers repeat between types: the demo has a number 1
    // in both Terceiros and Passagem Requisitada.
    f->Filtrar(f->dsMestre, QStringLiteral("Fatura.TipoNumeracao = 'Terceiros' AND Fatura.Numero = 1"));
    ASSERT_GT(f->FaturaAtual(), 0);
    QList<int> numeros;
    // The print dialog is prepared only when the company is expected to be accepted. The code goes
    // into the first line edit found, so the dialog must keep that field first.
    const auto empresa = [this, &numeros](const QString& codigo, bool imprimir) {
        whenModal([this, &numeros, codigo, imprimir](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Empresa para cabeçalho da fatura"));
            if (imprimir)
                ImprimirEmArquivo(numeros, d);
            d->findChild<QLineEdit*>()->setText(codigo);
            d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            kyforms::Processar();
            closeIfOpen(*d);
        });
    };
    empresa(QStringLiteral("99"), false);
    // The message shows 00099, not 99: the code is filled to five digits before the lookup.
    EXPECT_EQ(Erro([&] { f->Imprimir(179); }), QStringLiteral("Empresa não cadastrada ou indisponível: 00099"));
    empresa(QStringLiteral("1"), true);
    f->Imprimir(179);
    // A single entry also shows that the refused attempt printed nothing.
    EXPECT_EQ(numeros, QList<int>{179});
    QFile texto(pasta.filePath(QStringLiteral("fatura1.txt")));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(texto.readAll());
    EXPECT_TRUE(impresso.contains(QStringLiteral("FAT-TRM-01"))) << impresso.toStdString();
}

// A shipment from the head office to agency 0018: an invoice typed by its number (the first of that
// number, whatever its type), refused when another shipment holds it.
TEST_F(DemoFatura, RemessaComFaturaUmaVezSo)
{
    TFRemessaFatura* r = ExibirRemessaFatura();
    r->dsMestre->Append();
    // setText enters the value as if typed, so the field's own handling applies: "1" is read back
    // as "0001" below.
    r->dsMestre->FieldByName(QStringLiteral("Origem_Codigo")).setText(QStringLiteral("1"));
    r->dsMestre->FieldByName(QStringLiteral("Destino_Codigo")).setText(QStringLiteral("0018"));
    r->dsMestre->FieldByName(QStringLiteral("PessoaDestino_Id"))
        .setText(Texto(QStringLiteral("SELECT MIN(Id) FROM Pessoa WHERE Nome = 'TURISMO SERRA DO MAR LTDA.'")));
    // The shipment is posted before its items are opened; its Id is what ties the items to it.
    r->dsMestre->Post();
    EXPECT_EQ(r->dsMestre->FieldByName(QStringLiteral("Origem_Codigo")).AsString(), QStringLiteral("0001"));
    const int remessa = r->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    ASSERT_GT(remessa, 0);
    r->dsItens->Open();
    r->dsItens->Append();
    // An unknown number is refused as soon as it is entered, not at Post, and the same new row can
    // then take another one.
    EXPECT_EQ(Erro([&] { r->dsItens->FieldByName(QStringLiteral("Fatura_Numero")).setText(QStringLiteral("77")); }),
              QStringLiteral("Fatura não registrada no sistema ou não disponível: 77"));
    // Surrounding spaces are ignored, and the accepted number brings the invoice's status into the
    // row.
    r->dsItens->FieldByName(QStringLiteral("Fatura_Numero")).setText(QStringLiteral(" 1 "));
    EXPECT_EQ(r->dsItens->FieldByName(QStringLiteral("Fatura_Status")).AsString(), QStringLiteral("Aprovada"));
    // Read while the new shipment still has no stored item, so the value can only be the demo
    // shipment that holds the invoice.
    const QString anterior = Texto(QStringLiteral("SELECT RemessaFatura_Id FROM RemessaFaturaItem"));
    // Being in another shipment does not stop the number from being entered; that rule is applied
    // when the row is posted, and the message names the other shipment.
    EXPECT_EQ(Erro([&] { r->dsItens->Post(); }),
              QStringLiteral("Esta fatura já se encontra em outra remessa. Verifique!\r\nRemessa nº: ") + anterior);
    // Discards the refused row, which would otherwise still be pending when the next one is
    // appended.
    r->dsItens->Cancel();
    r->dsItens->Append();
    r->dsItens->FieldByName(QStringLiteral("Fatura_Numero")).setText(QStringLiteral("2"));
    r->dsItens->Post();
    // Just the item of invoice 2 was stored; neither the unknown number nor the duplicate left a
    // row.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaFaturaItem WHERE RemessaFatura_Id = :R"), {{"R", remessa}}),
        1);
}

} // namespace
} // namespace financeiro
