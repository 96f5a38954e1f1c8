// The agency reports form offscreen: its pages and defaults, the RMD page's types and RMD edits
// following the agency typed, the cash closing refused on its fields in order, stopped by a form
// still in the agent's hands unless the right is held, and its preview once it runs.

#include "KyDB.h"
#include "KyGuiTest.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uMsgDadosDlg.h"
#include "uRelAgencia.h"

#include "relatorios_apoio.h"

namespace relatoriosTelas {

using namespace relatoriosApoio;

class RelatoriosTelas : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0901"));
        kyforms::Direito("actNaoRestringirSetor", true);
        kyforms::Direito("actRmdListaPasTmp", true);
        kyforms::Direito("actImprimirFechamentoSemRemessa", false);
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao) VALUES ('NomeEmpresaSistema', 'VIAÇÃO ZZ',"
                            " 'Empresa')"));
        Exec(QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri, cAgenci) VALUES ('0001', 'GUICHÊ', NULL),"
                            " ('0002', 'POSTO', '0902'), ('0003', 'OUTRA', '0903')"));
    }
    void TearDown() override { kyforms::LiberarForms(); }

    static TFRelAgencia* Form()
    {
        auto* f = new TFRelAgencia(nullptr, TDateTime::fromDate(2030, 5, 3));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->show();
        kyforms::Processar();
        return f;
    }

    static void Fechamento(TFRelAgencia* f)
    {
        f->edtFechaCaixa_AgenciaCodigo->setText(QStringLiteral("901"));
        f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("950"));
        f->edtFechaCaixa_DataVendaInicial->setDate(TDateTime::fromDate(2030, 5, 2));
        f->edtFechaCaixa_DataVendaFinal->setDate(TDateTime::fromDate(2030, 5, 2));
    }
};

TEST_F(RelatoriosTelas, PaginasEPadroes)
{
    TFRelAgencia* f = Form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatórios de agência"));
    EXPECT_EQ(f->pagMestre->title(), QStringLiteral("Fechamento de caixa"));
    EXPECT_EQ(f->pagPPR->subtitle(), QStringLiteral("Relatório de protocolo de passagem requisitada"));
    EXPECT_FALSE(f->pagRMD->isPageEnabled());
    EXPECT_FALSE(f->pagGeradorTxt->isPageEnabled());
    EXPECT_TRUE(f->edtFechaCaixa_DataVendaInicial->Date().isZero());
    EXPECT_EQ(f->edtPPR_AgenciaCodigo->Text(), QStringLiteral("0901"));
    EXPECT_EQ(f->edtRmd_AgenciaCodigo->Text(), QStringLiteral("0901"));
    for (TKywwDBDateTimePicker* d : {f->edtPPR_DataVendaInicial, f->edtRmd_DataFinal, f->edtDataInicial})
        EXPECT_EQ(d->Date().datePart(), TDateTime::fromDate(2030, 5, 2));
    EXPECT_TRUE(f->chkEstadual->isChecked() && f->chkFederal->isChecked() && f->chkRmd_Municipal->isChecked());
    EXPECT_EQ(f->edtRmd_ValorContabil->AsInteger(), 100);
    EXPECT_FALSE(f->chkRmd_ListaPasTmp->isHidden());
    EXPECT_TRUE(f->edtRmd_Modelo->isHidden());
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("&Imprimir"));

    kyforms::Direito("actRmdListaPasTmp", false);
    TFRelAgencia* sem = new TFRelAgencia(nullptr, TDateTime::fromDate(2030, 5, 3));
    EXPECT_TRUE(sem->chkRmd_ListaPasTmp->isHidden());
    delete sem;
}

// The types of the agency and those of no agency, checked; a typed character empties them; an
// agency registered for RMD shows the RMD's model, series and number.
TEST_F(RelatoriosTelas, TiposECamposDoRmd)
{
    Exec(QStringLiteral("UPDATE Seccionamento SET CadRMD = 1 WHERE Codigo = '0902'"));
    TFRelAgencia* f = Form();
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("902"));
    f->edtRmd_AgenciaCodigo->Validate();
    EXPECT_EQ(f->edtRmd_AgenciaNome->Text(), QStringLiteral("POSTO B"));
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems(),
              (QStringList{QStringLiteral("0001 - GUICHÊ"), QStringLiteral("0002 - POSTO")}));
    EXPECT_FALSE(f->edtRmd_Modelo->isHidden());
    f->mniDesmarcarTodos->trigger();
    EXPECT_TRUE(f->chkRmd_Tipo->CheckedItems().isEmpty());
    f->mniMarcarTodos->trigger();
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems().size(), 2);
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("090"));
    EXPECT_EQ(f->chkRmd_Tipo->Count(), 0);
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("9999"));
    f->edtRmd_AgenciaCodigo->Validate();
    EXPECT_TRUE(f->edtRmd_Modelo->isHidden());
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems(), QStringList{QStringLiteral("0001 - GUICHÊ")});
}

TEST_F(RelatoriosTelas, FechamentoRecusadoNaOrdem)
{
    TFRelAgencia* f = Form();
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: "));
    f->edtFechaCaixa_AgenciaCodigo->setText(QStringLiteral("901"));
    f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("1"));
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 000001"));
    f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("950"));
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("O campo 'Data da venda inicial' não pode ficar em branco."));
    // Outside the user's sectors the agency is unknown.
    kyforms::Direito("actNaoRestringirSetor", false);
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("93"));
    Fechamento(f);
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0901"));
}

// A form of the agent's ticket still in the agent's hands stops the closing with its range; with
// the right the sheet is laid out and previewed.
TEST_F(RelatoriosTelas, FormularioPendenteDetemOFechamento)
{
    Passagem({});
    Exec(QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, '13')"));
    Exec(QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"));
    Exec(QStringLiteral(
        "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'P1', 'BILHETE', 91)"));
    Exec(QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
                        " VALUES (1, 1, 1, 'Passagem', '')"));
    Exec(QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Pessoa_Id_Funcionario,"
                        " Utilizado, Cancelado, EmTransito) VALUES (1, 100, 91, 95, 1, 0, 0)"));
    TFRelAgencia* f = Form();
    Fechamento(f);
    QString mensagem, faixa;
    bool previa = false;
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFMsgDadosDlg*>(w)) {
            mensagem = d->Msg();
            DataSet* ds = d->DataSource->DataSet();
            faixa = ds->FieldByName(QStringLiteral("Produto_Codigo")).AsString() + QLatin1Char(' ')
                    + ds->FieldByName(QStringLiteral("NumeroInicial")).AsString();
        } else
            previa = true;
        w->close();
    });
    EXPECT_THROW(f->pagMestreFinishButtonClick(), EAbort);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Os itens relacionados abaixo estão em poder do agente")));
    EXPECT_EQ(faixa, QStringLiteral("P1 100"));
    EXPECT_FALSE(previa);

    kyforms::Direito("actImprimirFechamentoSemRemessa", true);
    QString titulo;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        w->close();
    });
    f->pagMestreFinishButtonClick();
    EXPECT_EQ(titulo, QStringLiteral("Visualização da Impressão"));
    EXPECT_TRUE(QString::fromLatin1(Texto(f->Trabalho())).contains(QStringLiteral("ACERTO DO MOVIMENTO DE CAIXA")));
}

} // namespace relatoriosTelas
