/*
 * Shows a dataset in a grid on a single wizard page. ConsultaDlg binds the caller's dataset, sets
 * the header texts and runs the form modally; on the way up FormShow sets the Finish button and
 * showEvent fits the columns. ConsultaRegistroDlg first turns the current record into an in-memory
 * dataset of two columns, then goes through ConsultaDlg too. The dataset is only borrowed, so it
 * must live until the modal call returns.
 */
#include "uConsultaDlg.h"

#include "DataSet.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "uMsgDadosDlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

TFConsultaDlg::TFConsultaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setBorderStyle(bsSizeable);
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    Assistente->setShowDivider(false);
    pagMestre->header()->setImageAlignment(Qt::AlignLeft);
    pagMestre->header()->setShowDivider(false);
    // Only the close button shows here. FormShow still keeps Finish up to date, which matters to a
    // subclass that makes it visible, as TFErroDadosDlg does.
    pagMestre->setVisibleButtons({K::Cancel});

    DataSource = new TKyDataSource(this);
    DataSource->setObjectName(QStringLiteral("DataSource"));

    auto* layout = new QVBoxLayout(pagMestre);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TKyDBGrid(pagMestre);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid);
    Grid->setDataSource(DataSource);
    Grid->setOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgConfirmDelete, dgCancelOnExit});
    Grid->setExOptions({dgCurrentRowColor, dgZebraColor});
    Grid->OnDblClick = [this](TDBGrid&) { GridDblClick(); };
    setActiveControl(Grid);
}

void TFConsultaDlg::FormShow()
{
    TFBaseDlg::FormShow();
    ::DataSet* ds = DataSource->DataSet();
    pagMestre->setButtonEnabled(TKyJvWizardButtonKind::Finish, ds && !ds->IsEmpty());
}

void TFConsultaDlg::showEvent(QShowEvent* event)
{
    TFBaseDlg::showEvent(event);
    AjustarColunasGrid(Grid);
}

void TFConsultaDlg::GridDblClick()
{
    ::DataSet* ds = DataSource->DataSet();
    // ConsultaDlg ignores the modal result, so there a double click merely closes the window.
    if (IsShowingModal() && ds && !ds->IsEmpty())
        setModalResult(mrOk);
}

void ConsultaDlg(DataSet* DataSet, int Width, int Height, const QString& Titulo, const QString& SubTitulo)
{
    std::unique_ptr<TFConsultaDlg> dlg(CreateForm<TFConsultaDlg>());
    dlg->DataSource->setDataSet(DataSet);
    dlg->setWindowTitle(Titulo);
    WizardPage* page = dlg->pagMestre;
    page->setTitle(Titulo);
    page->header()->title()->setVisible(!Titulo.isEmpty());
    page->setSubtitle(SubTitulo);
    page->header()->subtitle()->setVisible(!SubTitulo.isEmpty());
    // With an empty title and a subtitle given, the title label is hidden but the header stays.
    page->header()->setVisible(!Titulo.isEmpty() || !SubTitulo.isEmpty());
    dlg->resize(Width, Height);
    dlg->ShowModal();
}

void ConsultaRegistroDlg(DataSet* DataSet, int Width, int Height, const QString& Titulo, const QString& SubTitulo)
{
    // Lives on the stack of this function, which is enough because ConsultaDlg returns only after
    // the dialog has closed.
    TKyClientDataSet registro;
    registro.FieldDefs().Add(QStringLiteral("Campo"), ftString, 50);
    registro.FieldDefs().Add(QStringLiteral("Conteudo"), ftString, 250);
    registro.CreateDataSet();
    Field& campo = registro.FieldByName(QStringLiteral("Campo"));
    Field& conteudo = registro.FieldByName(QStringLiteral("Conteudo"));
    int larguraCampo = 0;
    int larguraConteudo = 0;
    // Without a dataset the grid opens with its two columns and no rows.
    if (DataSet) {
        for (const auto& f : DataSet->Fields()) {
            if (!f->Visible())
                continue;
            registro.Append();
            campo.setAsString(f->DisplayName());
            conteudo.setAsString(f->DisplayText());
            registro.Post();
            // The name column is sized by the longest display name, the content column by the
            // largest display width of the fields, not by the text they hold. Visible fields "Id"
            // (width 6) and "Chave" (width 30) give 5 and 30.
            larguraCampo = std::max(larguraCampo, int(f->DisplayName().size()));
            larguraConteudo = std::max(larguraConteudo, f->DisplayWidth());
        }
    }
    campo.setDisplayWidth(larguraCampo);
    conteudo.setDisplayWidth(larguraConteudo);
    // The appends leave the cursor on the last row; this makes the dialog open on the first field.
    registro.First();
    ConsultaDlg(&registro, Width, Height, Titulo, SubTitulo);
}
