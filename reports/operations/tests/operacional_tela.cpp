// The km per schedule statement offscreen: its pages and common controls, the enabling rules of
// the line, company and driver, the legend of situations, the run through the wizard (no line
// and No runs nothing, a line group, the trips following the schedule row, back to the parameters
// emptying the lists), and the result grids' menu with its count and export.

#include "operacional_apoio.h"

#include "KyDBGrid.h"
#include "MenuGradeDemonstrativo.h"
#include "KyGridComandos.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "DemoPorHorario.h"
#include "uDemoAtrasoHorario.h"
#include "uDemoKmHorario.h"
#include "uDemoPasHorario.h"
#include "uDemoTempoHorario.h"
#include "uDemoTempoHorarioMotorista.h"
#include "uDemonstrativosOperacionais.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace operacional {
namespace {

class TelaKm : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        KyTestDb::instance().exec(QStringList{
            "UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (2, 3)",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, Ativo, MotoristaEscala) VALUES (2, 'M1', 1, 1),"
            " (3, 'M2', 1, 1)",
        });
        RegistrarDemonstrativosOperacionais();
        Abridor(QStringLiteral("ExibirDemoKmHorario"))();
        f = FindForm<TFDemoKmHorario>();
        ASSERT_NE(f, nullptr);
        f->edtViagem_DataSaidaInicial->setAsDate(Dia(1));
        f->edtViagem_DataSaidaFinal->setAsDate(Dia(31));
    }
    TFDemoKmHorario* f = nullptr;
};

// Every statement of the per-schedule template opens on a period its own check accepts: yesterday,
// on the server's calendar, where the period must end before today; today where it may.
TEST_F(Operacional, EveryPerScheduleStatementOpensWithAPeriodItAccepts)
{
    RegistrarDemonstrativosOperacionais();
    RegistrarDemoPasHorario();
    const TDateTime ontem = DataServidor(C()).addDays(-1);
    struct Tela {
        const char* abridor;
        std::function<TFBaseDemoHorario*()> achar;
        bool ateOntem;
    };
    for (const Tela& t : std::initializer_list<Tela>{
             {"ExibirDemoKmHorario", [] { return FindForm<TFDemoKmHorario>(); }, true},
             {"ExibirDemoAtrasoHorario", [] { return FindForm<TFDemoAtrasoHorario>(); }, true},
             {"ExibirDemoTempoHorario", [] { return FindForm<TFDemoTempoHorario>(); }, true},
             {"ExibirDemoTempoHorarioMotorista", [] { return FindForm<TFDemoTempoHorarioMotorista>(); }, true},
             {"ExibirDemoPasHorario", [] { return FindForm<TFDemoPasHorario>(); }, false},
         }) {
        Abridor(QString::fromLatin1(t.abridor))();
        TFBaseDemoHorario* f = t.achar();
        ASSERT_NE(f, nullptr) << t.abridor;
        const TDateTime aberto = t.ateOntem ? ontem : TDateTime::today();
        EXPECT_EQ(f->edtViagem_DataSaidaInicial->AsDate(), aberto) << t.abridor;
        EXPECT_EQ(f->edtViagem_DataSaidaFinal->AsDate(), aberto) << t.abridor;
        EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), std::nullopt) << t.abridor;
        if (t.ateOntem) {
            // Today is still refused, on the final date.
            f->edtViagem_DataSaidaFinal->setAsDate(ontem.addDays(1));
            f->edtViagem_DataSaidaInicial->setAsDate(ontem.addDays(1));
            EXPECT_EQ(Erro([&] { f->ValidarParametros(); }),
                      QStringLiteral("O período de saída deve ser menor que a data atual."))
                << t.abridor;
        }
        f->close();
    }
}

TEST_F(TelaKm, PagesControlsAndEnablingRules)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de quilometragem por horário"));
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagGrupoLinha, f->pagGrupoVeiculo, f->pagDemo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Grupo de linhas", "Grupo de veículos", "Demonstrativo"}));
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("Imprimir"));
    EXPECT_LE(f->width(), 1120);
    EXPECT_LE(f->height(), 600);
    for (TKyCheckBox* c : {f->chkViagemNormal, f->chkViagemExtra, f->chkViagemDeslocamento, f->chkViagemDireta,
                           f->chkViagemIntermediaria})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();

    // A line locks company and authority and passes over the line-group page.
    f->edtEmpresa_Codigo->setText(QStringLiteral("00001"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("00100"));
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_TRUE(f->edtEmpresa_Codigo->Text().isEmpty());
    EXPECT_TRUE(f->edtEmpresa_Codigo->ReadOnly());
    EXPECT_FALSE(f->pagGrupoLinha->isEnabled());
    f->edtLinha_Codigo->setText(QString());
    EXPECT_FALSE(f->edtEmpresa_Codigo->ReadOnly());
    EXPECT_TRUE(f->pagGrupoLinha->isEnabled());

    // The checks on leaving the parameters, each on its message; hostile codes find nothing.
    struct Caso {
        const char *linha, *empresa, *poder;
        const char* mensagem;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"0'1", "", "", "Linha não cadastrada ou indisponível: 0'1"},
             {"0\\", "", "", "Linha não cadastrada ou indisponível: 0\\"},
             {"", "%", "", "Empresa não cadastrada ou indisponível: %"},
             {"", "9", "", "Empresa não cadastrada ou indisponível: 00009"},
             {"", "", "77", "Poder concedente não cadastrado ou indisponível: 77"},
         }) {
        f->edtLinha_Codigo->setText(QString::fromUtf8(c.linha));
        f->edtEmpresa_Codigo->setText(QString::fromUtf8(c.empresa));
        f->edtPoderConcedente_Id->setText(QString::fromUtf8(c.poder));
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    }
    f->edtLinha_Codigo->setText(QString());
    f->edtEmpresa_Codigo->setText(QString());
    f->edtPoderConcedente_Id->setText(QString());
    f->edtViagem_DataSaidaFinal->setText(QString());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(2, 1, 2026));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O período de saída deve compreender o mesmo ano."));
    f->edtViagem_DataSaidaInicial->setAsDate(TDateTime::today());
    f->edtViagem_DataSaidaFinal->setAsDate(TDateTime::today());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O período de saída deve ser menor que a data atual."));
    f->cbxTipoRelatorio->setItemIndex(1);
    f->cbxTipoRelatorioChange();
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt) << "Previstas may reach today";

    // The legend: cancelled trips enter all but "Realizadas"; blocked ones never.
    f->cbxTipoRelatorio->setItemIndex(2);
    f->cbxTipoRelatorioChange();
    EXPECT_TRUE(f->edtViagemCancelada->Editor()->styleSheet().contains(QStringLiteral("white")));
    EXPECT_TRUE(f->edtViagemBloqueada->Editor()->styleSheet().contains(QStringLiteral("white")));
    EXPECT_TRUE(f->edtViagemNormal->Editor()->styleSheet().contains(QStringLiteral("black")));

    // A driver empties and disables the fleet type; clearing the driver enables it again.
    f->cbxTipoFrota->setItemIndex(2);
    f->edtMotorista_Codigo->setText(QStringLiteral("M1"));
    f->edtMotorista_Codigo->Validate();
    EXPECT_EQ(f->Motorista_Id(), 2);
    EXPECT_EQ(f->edtMotorista_Nome->Text(), QStringLiteral("ZZ MOTORISTA A"));
    EXPECT_EQ(f->cbxTipoFrota->ItemIndex(), 0);
    EXPECT_FALSE(f->cbxTipoFrota->isEnabled());
    f->edtMotorista_Codigo->setText(QStringLiteral("X'"));
    f->edtMotorista_Codigo->Validate();
    EXPECT_EQ(f->Motorista_Id(), 0) << "an unknown driver holds no id and raises nothing";
    EXPECT_TRUE(f->cbxTipoFrota->isEnabled());
}

TEST_F(TelaKm, RunThroughTheWizard)
{
    Viagem(1, 3);
    Viagem(2, 4);
    Viagem(1, 5, "Cancelada");
    Viagem(2, 6, "Concluída");
    Viagem(4, 3);
    // No line and an empty list: No keeps the wizard where it was and runs no query.
    f->Assistente->selectNextPage();
    f->Assistente->selectNextPage();
    ASSERT_EQ(f->Assistente->activePage(), f->pagGrupoVeiculo);
    {
        KyMessageResponder nao{mrNo};
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("(abort)"));
        ASSERT_EQ(nao.shown().size(), 1);
        EXPECT_EQ(nao.shown().front().defaultButton, mbNo);
    }
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoVeiculo);
    EXPECT_TRUE(f->cdsHorario->IsEmpty());

    // A line group: line 00100 only, no grand total; the trips follow the schedule row.
    AdicionarLinhasGrupo(*f->cdsGrupoLinha, C(),
                         {.Id = 1, .Descricao = "ZZ GRUPO A", .Empresa_Codigo = "", .Empresa_NomeUsual = ""});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    ASSERT_EQ(f->cdsHorario->RecordCount(), 2);
    f->cdsHorario->First();
    EXPECT_EQ(f->cdsHorario->FieldByName("QtdViagem1").AsInteger(), 4);
    EXPECT_EQ(f->cdsHorario->FieldByName("QtdViagemDIF").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(f->cdsHorario->FieldByName("KmDIF").AsFloat(), 100);
    EXPECT_EQ(f->cdsViagem->RecordCount(), 4);
    EXPECT_EQ(f->grdHorario->FindColumn(QStringLiteral("KmDIF"))->TitleCaption(), QStringLiteral("KMs diferença"));
    f->cdsHorario->Last();
    EXPECT_EQ(f->cdsHorario->FieldByName("Viagem_Descricao").AsString(), QStringLiteral("Total da linha"));
    EXPECT_EQ(f->cdsViagem->RecordCount(), 0);
    {
        // The total row's caption is drawn in bold: more ink than the same row without the hook.
        auto tinta = [&] {
            const QRect r = f->grdHorario->visualRect(f->grdHorario->model()->index(
                1, f->grdHorario->FindColumn(QStringLiteral("Viagem_Descricao"))->Index()));
            const QImage image = f->grdHorario->viewport()->grab(r).toImage();
            int escuros = 0;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    escuros += qGray(image.pixel(x, y)) < 96;
            return escuros;
        };
        const int negrito = tinta();
        const auto gancho = std::exchange(f->grdHorario->OnGetFont, {});
        EXPECT_GT(negrito, tinta());
        f->grdHorario->OnGetFont = gancho;
    }

    // Back to the line-group page keeps the lists; to the parameters empties them.
    f->Assistente->selectPriorPage();
    f->Assistente->selectPriorPage();
    EXPECT_EQ(f->cdsGrupoLinha->RecordCount(), 1);
    f->Assistente->selectPriorPage();
    EXPECT_TRUE(f->cdsGrupoLinha->IsEmpty());

    // An empty period: "Nenhum registro encontrado.", the wizard stays, the lists empty.
    f->edtViagem_DataSaidaInicial->setAsDate(Dia(1, 2));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(2, 2));
    f->edtLinha_Codigo->setText(QStringLiteral("00100"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagGrupoVeiculo);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoVeiculo);
    EXPECT_TRUE(f->cdsHorario->IsEmpty());
}

TEST_F(TelaKm, ResultGridMenuCountAndExport)
{
    QStringList nomes;
    for (QAction* a : f->popHorario->Menu()->actions())
        nomes << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
    EXPECT_EQ(nomes, (QStringList{"mniCopiarCelulaSelecionada=Copiar a célula selecionada",
                                  "mniCopiarRegistroCorrente=Copiar o registro corrente",
                                  "mniCopiarTodosRegistros=Copiar todos os registros",
                                  "mniContarRegistros=Contar registros", "-", "mniExportarXLSHorario=Exportar"}));
    EXPECT_EQ(f->popViagem->ExportAction()->objectName(), QStringLiteral("mniExportarXLSViagem"));
    // Without the export (a statement with its own button): the item and its separator go.
    TKyDBGrid avulsa;
    TKyGridComandos* sem = MenuGradeDemonstrativo(avulsa, "4", false);
    EXPECT_EQ(sem->Menu()->actions().size(), 4);

    // Counting: nothing on a closed list, every row of an open one.
    {
        KyMessageResponder ok{mrOk};
        f->cdsHorario->Close();
        f->popHorario->Count();
        EXPECT_TRUE(ok.shown().isEmpty());
    }
    Viagem(1, 3);
    Viagem(4, 3);
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(31));
    f->Assistente->selectNextPage();
    f->Assistente->selectNextPage();
    {
        KyMessageResponder sim{mrYes};
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    }
    {
        KyMessageResponder ok{mrOk};
        f->popHorario->Count();
        ASSERT_EQ(ok.shown().size(), 1);
        EXPECT_EQ(ok.shown().front().text, QStringLiteral("5 registro(s)"));
    }
    // The format by the name's extension in lower case; another writes nothing.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("km.XLSX")), csv = dir.filePath(QStringLiteral("km.csv"));
    EXPECT_TRUE(f->popHorario->ExportTo(xlsx));
    QFile arquivo(xlsx);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(2) == "PK");
    {
        KyMessageResponder ok{mrOk};
        EXPECT_FALSE(f->popHorario->ExportTo(csv));
    }
    EXPECT_FALSE(QFile::exists(csv));
}

} // namespace
} // namespace operacional
