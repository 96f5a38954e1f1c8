// The number state query offscreen: its parameters' checks in order, the range capped at 1000
// numbers, the runs of consecutive numbers and the moves between them, the menu that follows the
// row's flags, the write-off behind a flag, the one shipment still pending of a number shipped
// twice, the preset entry of other screens and the report's parameters.

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"

#include "estoque_apoio.h"

#include <QAction>
#include <QLabel>

namespace estoqueTeste {
namespace {

// BPR 10, 11, 12, 20 and 21 at the agency: 12 cancelled by a confirmed write-off, 20 in transit in
// its second shipment (the first received), 21 destroyed and lost. CXA 1 to 1500 at the agency.
class ConsultaIndividual : public EstoqueTeste {
protected:
    // Gives each number one state of its own, so that a single row can show which menu items and
    // details that state brings. The base fixture has to run before these rows are added.
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                            " (2, 'CXA', 'VALE', 'Impresso', 10, 2)"));
        // The numbers are stored one by one, and 13 to 19 are missing. The query has to find the
        // runs 10-12 and 20-21 by itself.
        for (int n : {10, 11, 12, 20, 21})
            Numeros(kBPR, n, n);
        // 1500 numbers exceed the limit of 1000, so the capped result cannot be mistaken for all
        // there is.
        Numeros(2, 1, 1500);
        // In each SET item the first equals sign assigns and the second compares: Cancelado
        // becomes 1 for number 12 and 0 for the others. The WHERE keeps CXA, which has the same
        // numbers, out of it. Shipment 1 covers 20 to 21 and has a receipt date; shipment 2 covers
        // only 20 and has none, which leaves it pending.
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE ProdutoIndividual SET Cancelado = Numero = 12, EmTransito = Numero = 20,"
                           " Destruido = Numero = 21, Extraviado = Numero = 21 WHERE Produto_Id = 1"),
            QStringLiteral("INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs,"
                           " Motivo) VALUES (1, 2, '2030-03-01', '10:00:00', 1, 'INUTILIZADO', 'Cancelamento')"),
            QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                           " VALUES (1, 1, 12, 12)"),
            QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, DataOperacao,"
                           " HoraOperacao, Usuario) VALUES ('Alteracao', 'BaixaEstoque', 1, 'Confirmada', '1',"
                           " '2030-03-01', '10:00:00', 1)"),
            QStringLiteral("INSERT INTO RemessaEstoque (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " DataRemessa, HoraRemessa, Confirmada, DataRecebimento) VALUES"
                           " (1, 1, 2, '2030-02-01', '09:00:00', 1, '2030-02-02'),"
                           " (2, 2, 1, '2030-04-01', '09:00:00', 1, NULL)"),
            QStringLiteral("INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                           " VALUES (1, 1, 20, 21), (2, 1, 20, 20)"),
        });
    }

    // Fills the form but does not run the query; the caller does that by turning to the result
    // page. The section is emptied so that the search is not held to one stock point, and the
    // other filters stay as the form has them.
    TFConsProdutoIndividual* Consultar(const char* produto, const char* inicial, const char* final)
    {
        TFConsProdutoIndividual* f = ExibirConsProdutoIndividual();
        f->edtProduto_Codigo->setText(QString::fromLatin1(produto));
        f->edtNumeroInicial->setText(QString::fromLatin1(inicial));
        f->edtNumeroFinal->setText(QString::fromLatin1(final));
        f->edtSeccionamento_Codigo->setText(QString());
        return f;
    }
};

TEST_F(ConsultaIndividual, VerificacoesDosParametros)
{
    kyforms::Mensagens m;
    // Each case has one faulty value and the rest acceptable, so the message can only come from
    // that value. Short codes are zero-filled before the lookup, which is why 99 is reported as
    // 0099 for a section and as 000099 for an employee.
    const struct {
        const char* produto;
        const char* inicial;
        const char* final;
        const char* secao;
        const char* funcionario;
        const char* erro;
    } casos[] = {
        {"", "1", "2", "", "", "O campo 'Produto' não pode ficar em branco."},
        {"ZZZ", "1", "2", "", "", "Produto não cadastrado ou indisponível: ZZZ"},
        {"BPR", "", "2", "", "", "O campo 'Nº inicial' não pode ficar em branco."},
        {"BPR", "1", "", "", "", "O campo 'Nº final' não pode ficar em branco."},
        {"BPR", "5", "4", "", "", "Intervalo inválido."},
        {"BPR", "1", "2", "99", "", "Seccionamento não cadastrado ou indisponível: 0099"},
        {"BPR", "1", "2", "3", "", "Seccionamento não cadastrado ou indisponível: 0003"},
        {"BPR", "1", "2", "", "99", "Funcionário não cadastrado ou indisponível: 000099"},
    };
    // One form serves all the cases. The loop writes all five fields each time, so no value of the
    // case before is left behind.
    TFConsProdutoIndividual* f = ExibirConsProdutoIndividual();
    for (const auto& c : casos) {
        f->edtProduto_Codigo->setText(QString::fromLatin1(c.produto));
        f->edtNumeroInicial->setText(QString::fromLatin1(c.inicial));
        f->edtNumeroFinal->setText(QString::fromLatin1(c.final));
        f->edtSeccionamento_Codigo->setText(QString::fromLatin1(c.secao));
        f->edtFuncionario_Codigo->setText(QString::fromLatin1(c.funcionario));
        EXPECT_EQ(Erro([f] { f->ValidarParametros(); }), QString::fromUtf8(c.erro)) << c.erro;
    }
    // The refusals reach the test through Erro, and no range here is long enough to bring up the
    // limit's warning.
    EXPECT_TRUE(m.textos.isEmpty());
}

// 1 to 5000 is taken as 1 to 1000, with the warning; every flag left open lists every number.
TEST_F(ConsultaIndividual, IntervaloLimitadoA1000)
{
    kyforms::Mensagens m;
    TFConsProdutoIndividual* f = Consultar("CXA", "1", "5000");
    // Turning the page validates the fields, cuts the range and runs the query. A refusal would
    // leave the wizard on its first page, so the next check prints the collected errors.
    f->Assistente->setActivePage(f->pagResultado);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado) << m.erros.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("O intervalo informado é maior que o permitido.\r"
                                                   "Será considerado o intervalo de 1 a 1000.")});
    // The cut is written back to the edit, so the screen shows the range really searched: 1 to
    // 1000 is 1000 numbers, the same as the record count.
    EXPECT_EQ(f->edtNumeroFinal->Text(), QStringLiteral("1000"));
    EXPECT_EQ(f->cdsResultado->RecordCount(), 1000);
    EXPECT_EQ(f->lblRegistros->text(), QStringLiteral("1000 registro(s)"));
    // The elapsed time differs from run to run, so only the end of the label is compared.
    EXPECT_TRUE(f->lblTempo->text().endsWith(QStringLiteral(" segundo(s)")));
}

TEST_F(ConsultaIndividual, CorridasMenuEDetalhes)
{
    TFConsProdutoIndividual* f = Consultar("BPR", "1", "100");
    f->Assistente->setActivePage(f->pagResultado);
    TKyClientDataSet& r = *f->cdsResultado;
    // Intervalo numbers the runs from 0 and rises only at a gap: 10, 11 and 12 are run 0, and 20
    // and 21 are run 1. A change of flags does not start a new run, as the cancelled 12 shows.
    EXPECT_EQ(Linhas(r, {"Numero", "Intervalo", "Seccionamento", "Cancelado", "EmTransito"}),
              QStringLiteral("10/0/0002 - AGÊNCIA CENTRO/0/0|11/0/0002 - AGÊNCIA CENTRO/0/0|"
                             "12/0/0002 - AGÊNCIA CENTRO/1/0|20/1/0002 - AGÊNCIA CENTRO/0/1|"
                             "21/1/0002 - AGÊNCIA CENTRO/0/0"));
    // Starts in the middle of run 0 to show that the move goes to the first number of the next
    // run, 20, and not merely one row on.
    r.Locate(QStringLiteral("Numero"), Variant(11));
    f->ProximoIntervalo();
    EXPECT_EQ(r.FieldByName("Numero").AsInteger(), 20);
    f->ProximoIntervalo();
    EXPECT_EQ(r.FieldByName("Numero").AsInteger(), 20) << "no run after the last";
    // Going back lands on the first number of the previous run, 10, not on its last, 12.
    f->IntervaloAnterior();
    EXPECT_EQ(r.FieldByName("Numero").AsInteger(), 10);

    // AtualizarMenu is called by hand to set the items for the current row; the text then lists
    // only the enabled ones, in the order given here.
    const auto menu = [f] {
        f->AtualizarMenu();
        QStringList r;
        for (QAction* a :
             {f->mniDetalhesCancelamento, f->mniDetalhesExtravio, f->mniDetalhesDestruicao, f->mniRecebimentoPendente})
            if (a->isEnabled())
                r << a->text();
        return r.join(QLatin1Char('/'));
    };
    // Number 10 has no flag and so no item, while 21 has two flags and gets both. Number 21 also
    // travelled in shipment 1, but that one was received, so no pending receipt is offered for it.
    const struct {
        int numero;
        const char* itens;
    } linhas[] = {{10, ""},
                  {12, "Detalhes do cancelamento"},
                  {20, "Recebimento de remessa pendente"},
                  {21, "Detalhes do extravio/Detalhes da destruição"}};
    for (const auto& l : linhas) {
        r.Locate(QStringLiteral("Numero"), Variant(l.numero));
        EXPECT_EQ(menu(), QString::fromUtf8(l.itens)) << l.numero;
    }
    EXPECT_FALSE(f->mniDetalhesPassagem->isVisible()) << "no ticket detail in the program";
    EXPECT_FALSE(f->mniMovimentacaoIndividual->isVisible());

    QString caixa;
    // Has to be called before each trigger, because the dialog is answered from inside its own
    // modal loop. The callback copies the title, subtitle and rows into caixa, then sets the modal
    // result so that trigger() can return.
    const auto ver = [&caixa] {
        QuandoAberto<TFConsultaDlg>([&caixa](TFConsultaDlg* d) {
            caixa = d->windowTitle() + QLatin1Char('|') + d->pagMestre->subtitle() + QLatin1Char('|')
                    + Linhas(*d->DataSource->DataSet(), {"Campo", "Conteudo"});
            d->setModalResult(mrOk);
        });
    };
    r.Locate(QStringLiteral("Numero"), Variant(12));
    ver();
    f->mniDetalhesCancelamento->trigger();
    // The details come from the write-off whose item range, 12 to 12, holds the number.
    EXPECT_EQ(caixa, QStringLiteral("Detalhes do cancelamento|Produto: BPR - BILHETE RODOVIÁRIO  Número: 12|Id/1|"
                                    "Data da baixa/01/03/2030|Hora da baixa/10:00:00|Seccionamento/0002 - AGÊNCIA "
                                    "CENTRO|Usuário/ZZ OPERADOR|Observação/INUTILIZADO|Nº inicial/12|Nº final/12"));
    // Number 20 lies in both shipments. The dialog has to show Id 2, the one without a receipt
    // date, with its route from 0002 to 0001.
    r.Locate(QStringLiteral("Numero"), Variant(20));
    ver();
    f->mniRecebimentoPendente->trigger();
    EXPECT_TRUE(caixa.startsWith(QStringLiteral("Remessa com recebimento pendente|Produto: BPR - BILHETE RODOVIÁRIO "
                                                " Número: 20|Id/2|Data remessa/01/04/2030|")))
        << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("|Tipo remessa/Entre seccionamentos|Secc. origem/0002 - AGÊNCIA CENTRO|"
                                              "Secc. destino/0001 - MATRIZ|")))
        << caixa.toStdString();
}

// Another screen's preset: the product and range, no stock point, the flags open, the result.
TEST_F(ConsultaIndividual, PredefinidaERelatorio)
{
    TFConsProdutoIndividual* f = ExibirConsProdutoIndividual();
    // Leaves a filter behind on purpose. Had the preset kept it, only the cancelled 12 would be
    // listed below instead of 11, 12 and 20.
    f->cbxCancelado->setItemIndex(1);
    // The preset call hands back the form already open, fills it and goes straight to the result
    // page. The check on g shows that there is a single instance.
    TFConsProdutoIndividual* g = ExibirConsProdutoIndividual(QStringLiteral("BPR"), 11, 20);
    ASSERT_EQ(g, f);
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(Linhas(*f->cdsResultado, {"Numero"}), QStringLiteral("11|12|20"));
    EXPECT_TRUE(f->edtSeccionamento_Codigo->IsNull());

    // The parameters are read anew from the controls at each call, so the later changes show up
    // without running the query again.
    const auto nomes = [f] {
        const Params p = f->ParametrosRelatorio();
        QStringList r;
        for (int i = 0; i < p.Count(); ++i)
            r << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        return r.join(QLatin1Char(' '));
    };
    // Filters left open add no parameter, and neither does the empty section.
    EXPECT_EQ(nomes(), QStringLiteral("Produto_Codigo=BPR NumeroInicial=11 NumeroFinal=20"));
    // In these boxes index 1 stands for 1 and index 2 for 0, as the expected Utilizado=0 and
    // EmTransito=1 show.
    f->cbxUtilizado->setItemIndex(2);
    f->cbxEmTransito->setItemIndex(1);
    f->edtFuncionario_Codigo->setText(QStringLiteral("000031"));
    EXPECT_EQ(nomes(), QStringLiteral("Produto_Codigo=BPR NumeroInicial=11 NumeroFinal=20 Funcionario_Codigo=000031"
                                      " Utilizado=0 EmTransito=1"));
}

} // namespace
} // namespace estoqueTeste
