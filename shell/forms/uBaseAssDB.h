#pragma once

// The registry form: the rows of one master table on the first page, under the same navigator and
// menu in every registry ("Mostrar todos registros" Ctrl+T, "Filtro personalizado..." Ctrl+F,
// "Filtro SQL..." Ctrl+Shift+F, "Ordenar por..." Ctrl+O, "Contar registros"), and the rows that
// hang from the current master row on further pages, which stay disabled while there is no
// current master record. Pending edits are settled before the form closes, and other screens open
// a registry already filtered to one record:
//   TFBaseAssDB::ClassExibir<TFCadPessoa>(QStringLiteral("Pessoa.Id = ") + QString::number(id));
//
// A registry describes dsMestre (on the data module's write connection) in its Preparar with its
// field table (TKyMetadata::Describe), lays out pagMestre below the navigator and its further pages
// from their layout tables (MontarPagina, uLayoutPagina.h), may give "Localizar" a command
// (navMestreLocalizar->OnClick) and append items to popMestre. The refresh handlers
// (dtsMestreStateChange, dsMestreAfterDelete, dsMestreAfterCancel) may be bound to the events of
// the detail data sources and datasets too.

#include "KyDB.h"
#include "KyEventos.h"
#include "uAbridores.h"
#include "KywwDBNavigator.h"
#include "uBaseAss.h"
// The master dataset whole, for the registries that describe it (its connection type first).
#include "SqlConnection.h"
#include "KyZDataSet.h"

#include <QScopeGuard>

#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QMenu;
class QVBoxLayout;
class TKyDBGrid;

class TFBaseAssDB : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFBaseAssDB(QWidget* AOwner = nullptr);

    // The open registry of exactly class T (or a new one), with a pending change settled, on its
    // first page, dsMestre reopened with Filtro as its condition, shown and brought to the front.
    // A registry made by this call that fails before it shows is freed again.
    template <typename T> static T* ClassExibir(const QString& Filtro)
    {
        T* form = FindForm<T>();
        const bool created = !form;
        if (created)
            form = CreateForm<T>(nullptr);
        auto freeForm = qScopeGuard([form, created] {
            if (created)
                delete form;
        });
        form->Exibir(Filtro);
        freeForm.dismiss();
        return form;
    }
    using TFBase::ClassExibir;

    TKywwDBNavigator* navMestre = nullptr;
    TKywwNavButton* navMestrePrimeiro = nullptr;
    TKywwNavButton* navMestreAnterior = nullptr;
    TKywwNavButton* navMestreProximo = nullptr;
    TKywwNavButton* navMestreUltimo = nullptr;
    TKywwNavButton* navMestreNovo = nullptr;
    TKywwNavButton* navMestreAlterar = nullptr;
    TKywwNavButton* navMestreCancelar = nullptr;
    TKywwNavButton* navMestreExcluir = nullptr;
    TKywwNavButton* navMestreSalvar = nullptr;
    TKywwNavButton* navMestreAtualizar = nullptr;
    TKywwNavButton* navMestreLocalizar = nullptr;
    TKywwNavButton* navMestreMenu = nullptr;
    TKyDataSource* dtsMestre = nullptr;
    TKyZDataSet* dsMestre = nullptr;
    QMenu* popMestre = nullptr;
    QAction* mniMostrarTodosRegistros = nullptr;
    QAction* mniFiltroPersonalizado = nullptr;
    QAction* mniFiltroSQL = nullptr;
    QAction* mniOrdenarPor = nullptr;
    QAction* mniContarRegistros = nullptr;
    QAction* mniSepAjuda = nullptr;
    QAction* mniAjuda = nullptr;
    // pagMestre's layout: the navigator at the top, then what the registry adds (controls placed
    // by position go below the navigator).
    QVBoxLayout* layMestre = nullptr;

    // Every page but pagMestre is enabled only while dsMestre has a current record (one being
    // inserted counts).
    void HabilitarPaginas() override;
    // VerificarSalvar over every dataset of the form; "Nenhum registro encontrado." when dsMestre
    // has no current record.
    void VerificarRegistro();
    // Registries whose records become read-only raise their refusal here (from the before-edit
    // and before-delete events of their datasets); nothing here.
    virtual void VerificarAlterar() {}

    // What ClassExibir does on this form.
    void Exibir(const QString& Filtro);
    // A dataset of the rows hanging from the current master row (through the master's Id into
    // CampoDetalhe), named "ds" + Nome on the master's connection, with its source "dts" + Nome.
    TKyZDataSet* CriarDetalhe(const char* Nome, TKyDataSource*& Fonte, const QString& CampoDetalhe);
    // Puts the commands that open other screens (each offered while its opener is registered) into
    // popMestre before its help item, after a separator of their own.
    void AdicionarAbridoresMenu(std::initializer_list<TAbridorMenu> Itens);
    // A command of the registry's own in popMestre, before its help item: its shortcut acts on
    // pagMestre as the base items' do, and its errors reach the user.
    QAction* AdicionarComandoMenu(const char* Nome, const char* Texto, std::function<void()> Comando,
                                  const QKeySequence& Atalho = QKeySequence());

    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    virtual void navMestreMenuClick();
    virtual void mniMostrarTodosRegistrosClick();
    virtual void mniFiltroPersonalizadoClick();
    virtual void mniFiltroSQLClick();
    virtual void mniOrdenarPorClick();
    virtual void mniContarRegistrosClick();
    virtual void mniAjudaClick();
    virtual void dtsMestreStateChange();
    virtual void dsMestreAfterDelete();
    virtual void dsMestreAfterCancel();

private:
    QAction* addMenuItem(const char* name, const char* caption, const QKeySequence& shortCut,
                         void (TFBaseAssDB::*handler)());
    QAction* addMenuItem(const char* name, const char* caption, const QKeySequence& shortCut,
                         std::function<void()> command, QAction* before);

    TKyEventos FEventos;
};

// The grid's search button was pressed on the column of that field (its name ignoring case).
bool BuscaNaColuna(const TKyDBGrid& Grade, const char* Campo);
// What a search brought back put into the dataset's current row, read-only fields included; the
// dataset is opened when closed and the row put in edit first.
void PreencherDaBusca(TKyZDataSet& DS, std::initializer_list<std::pair<const char*, Variant>> Valores);
