#pragma once

// The HTML views: a text given in memory, and a page of the operator's report server fetched by
// address; both rendered without scripts and printed on the printer chosen.

#include "uBaseAss.h"

class QTextBrowser;

class TRelatorioHtmlDlg : public TFBaseAss {
    Q_OBJECT
public:
    explicit TRelatorioHtmlDlg(QWidget* AOwner = nullptr);

    QTextBrowser* Navegador = nullptr;

    void Mostrar(const QString& Html, const QString& Titulo, const QString& Subtitulo);
    void FormShow() override;
    // Enter and Escape close the view.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void Imprimir();
};

void ExecutarRelatorioHtmlDlg(const QString& Html, const QString& Titulo, const QString& Subtitulo);

class TFConsultaWeb : public TFBase {
    Q_OBJECT
public:
    explicit TFConsultaWeb(QWidget* AOwner = nullptr);

    QTextBrowser* Navegador = nullptr;

    // Fetches the page (http or https only) and shows it; a failure shows its message in the view.
    void Navegar(const QString& Endereco);
    void Imprimir();
};

// Refuses an address that is not http or https ("Endereço não permitido: %s").
void ExecutarConsultaWeb(const QString& Endereco, const QString& Titulo);
// The text the web view shows for the address: the page, or the failure's message.
QString BaixarPaginaWeb(const QString& Endereco, int TempoLimite = 30000);
