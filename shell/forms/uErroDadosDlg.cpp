/*
 * Shows a dataset under a message with an icon, reusing the grid and binding of TFConsultaDlg. The
 * routines at the end go through exibir, which sets the type, dataset, size and message before
 * running the form modally. The type picks both the window caption and the icon, and AplicarTipo
 * is the one place that turns it into them.
 */
#include "uErroDadosDlg.h"

#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"

#include <QLabel>
#include <QStyle>

#include <memory>

TFErroDadosDlg::TFErroDadosDlg(QWidget* AOwner) : TFConsultaDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setBorderStyle(bsDialog);
    setWindowTitle(QStringLiteral("Erro"));
    resize(545, 364);
    // Replaces the base's close button with Finish, which the inherited FormShow enables only when
    // there are rows.
    pagMestre->setVisibleButtons({K::Finish});
    Imagem = new TKyImage(pagMestre);
    Imagem->setObjectName(QStringLiteral("Imagem"));
}

void TFErroDadosDlg::FormCreate()
{
    TFConsultaDlg::FormCreate();
    WizardPageHeader* header = pagMestre->header();
    header->setColor(palette().color(QPalette::Window));
    header->setShowDivider(false);
    header->title()->setVisible(false);
    Imagem->setAutoSize(true);
    Imagem->move(15, 15);
    // Keeps the icon above the page header, which shares that corner.
    Imagem->raise();
    AplicarTipo();
}

void TFErroDadosDlg::setTipo(TTipoIcone Tipo)
{
    FTipo = Tipo;
    // Before FormCreate has run the type is only stored, and FormCreate applies it; afterwards a
    // change shows at once.
    if (FormInitialized())
        AplicarTipo();
}

void TFErroDadosDlg::AplicarTipo()
{
    QStyle::StandardPixmap icone = QStyle::SP_MessageBoxCritical;
    switch (FTipo) {
    case tpMsg:
        setWindowTitle(QStringLiteral("Informação"));
        icone = QStyle::SP_MessageBoxInformation;
        break;
    case tpWarning:
        setWindowTitle(QStringLiteral("Atenção"));
        icone = QStyle::SP_MessageBoxWarning;
        break;
    case tpError:
        setWindowTitle(QStringLiteral("Erro"));
        icone = QStyle::SP_MessageBoxCritical;
        break;
    }
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Imagem->setPicture(style()->standardIcon(icone, nullptr, this).pixmap(size, size));
    // Moves the message clear of the icon. The width is that of the picture just set, since
    // FormCreate turned on AutoSize first: a 32 pixel icon gives 47, which is also where an icon
    // placed at 15 ends.
    pagMestre->header()->setSubtitleIndent(Imagem->width() + 15);
}

void TFErroDadosDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFConsultaDlg::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Clearing the key marks it as handled. Escape closes the dialog with or without rows.
        Key = 0;
        Close();
    }
}

namespace {

void exibir(DataSet* Query, int Width, int Height, const QString& SubTitulo, TTipoIcone Tipo)
{
    std::unique_ptr<TFErroDadosDlg> dlg(CreateForm<TFErroDadosDlg>());
    dlg->setTipo(Tipo);
    dlg->DataSource->setDataSet(Query);
    dlg->resize(Width, Height);
    dlg->pagMestre->setSubtitle(SubTitulo);
    dlg->ShowModal();
}

} // namespace

void ExibirErroDados(DataSet* Query, int Width, int Height, const QString& SubTitulo)
{
    exibir(Query, Width, Height, SubTitulo, tpError);
}

void ExibirInformacaoDados(DataSet* Query, int Width, int Height, const QString& SubTitulo)
{
    exibir(Query, Width, Height, SubTitulo, tpMsg);
}
