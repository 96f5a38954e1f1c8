#pragma once

// The wizard form: every form of the system lays itself out as pages of one wizard, and each page
// can be bound to datasets that are posted, opened and closed by themselves as the user leaves or
// enters the page.
//
// A descendant builds its pages in its constructor (new WizardPage(Assistente), after pagMestre),
// and in its FormCreate override registers the page links and describes its datasets:
//   void TFCadX::FormCreate()
//   {
//       TFBaseAss::FormCreate();                                     // creates FPageLinks
//       FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
//       FPageLinks->Add(pagContato, {dsContato}, {paOpen, paClose, paPost});
//       Preparar();
//   }
// Leaving a page posts the datasets in edit of its paPost links (a failing post keeps the user
// on the page), entering one opens the inactive datasets of its paOpen links, and then the
// paClose datasets of the page left are closed: always in that order.

#include "DBGrid.h"
#include "KyDataSetList.h"
#include "KyJvWizard.h"
#include "uBase.h"

#include <memory>
#include <vector>

enum TKyPageAction { paOpen, paClose, paPost };
using TKyPageActions = TSet<TKyPageAction>;

// One binding of a wizard page to datasets (which the form owns; the link owns only its list).
class TKyPageLink {
public:
    TKyPageLink() = default;
    TKyPageLink(const TKyPageLink&) = delete;
    TKyPageLink& operator=(const TKyPageLink&) = delete;

    WizardPage* Page() const { return FPage; }
    void setPage(WizardPage* page) { FPage = page; }
    TKyDataSetList& DataSets() { return FDataSets; }
    const TKyDataSetList& DataSets() const { return FDataSets; }
    TKyPageActions Actions() const { return FActions; }
    void setActions(TKyPageActions actions) { FActions = actions; }

private:
    QPointer<WizardPage> FPage;
    TKyDataSetList FDataSets;
    TKyPageActions FActions;
};

// The form's page links, owned by the list.
class TKyPageLinkList {
public:
    TKyPageLinkList() = default;
    TKyPageLinkList(const TKyPageLinkList&) = delete;
    TKyPageLinkList& operator=(const TKyPageLinkList&) = delete;
    ~TKyPageLinkList() { Clear(); }

    // A new empty link at the end.
    TKyPageLink* Add();
    // A link of the page to the datasets, in that order, with the actions.
    TKyPageLink* Add(WizardPage* Page, const std::vector<DataSet*>& DataSets, TKyPageActions Actions);
    // Frees the link and takes it out (EListError outside 0..Count-1).
    void Delete(int Index);
    // Deletes from the last link down to the first.
    void Clear();
    int Count() const { return int(FItems.size()); }
    TKyPageLink* Item(int Index) const;
    // Puts Link in place of the link at Index and gives that one back to the caller.
    std::unique_ptr<TKyPageLink> SetItem(int Index, std::unique_ptr<TKyPageLink> Link);

private:
    std::vector<std::unique_ptr<TKyPageLink>> FItems;
};

class TFBaseAss : public TFBase {
    Q_OBJECT
public:
    explicit TFBaseAss(QWidget* AOwner = nullptr);
    ~TFBaseAss() override;

    // The wizard over the whole client area, and its first page (descendants add theirs after it).
    TKyJvWizard* Assistente = nullptr;
    WizardPage* pagMestre = nullptr;

    TKyPageLinkList* PageLinks() const { return FPageLinks.get(); }

    // Enables or disables pages (nothing here; registries decide by their records).
    virtual void HabilitarPaginas() {}
    // Next is disabled on the last page that can be reached (Finish becomes Enter's button there),
    // enabled and Enter's button anywhere before it.
    virtual void AtualizarBotoes();
    // LimparParametros over pagMestre.
    virtual void LimparParametros();
    // Clears every edit and unselects every list control lying inside AParent.
    void LimparParametros(QWidget* AParent);

    void FormCreate() override;
    // Pages and buttons brought up to date (a page still showing the design-time "Title" or
    // "Subtitle" shows none); a modeless form gives Esc to no button; the help button shows on the
    // pages that have help.
    void FormShow() override;
    virtual void AssistenteActivePageChanging(WizardPage*& ToPage);
    virtual void AssistenteActivePageChanged();
    // Closes the form.
    virtual void AssistenteCancelButtonClick();
    virtual void AssistenteHelpButtonClick();

protected:
    // The wizard's pages scroll inside the smaller window.
    void ReduzirParaCaber(const QSize& Excesso) override;
    // Frees the page links (not their datasets); the destructor calls it.
    void FormDestroy();

    std::unique_ptr<TKyPageLinkList> FPageLinks;
};
